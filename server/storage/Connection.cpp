// The sticky error every backend shares.
#include "server/storage/Connection.h"

namespace agente::server {

void Connection::RecordError(std::string text, bool conflict) {
    if (!error_.empty()) return;
    error_ = std::move(text);
    conflicted_ = conflict;
}

}  // namespace agente::server
