// What one run of a route came to.
#include "server/http/RouteOutcome.h"

namespace agente::server {

RouteOutcome RouteOutcome::Answer(Reply reply) {
    RouteOutcome o;
    o.reply = std::move(reply);
    return o;
}

RouteOutcome RouteOutcome::Refusal(Reply reply) {
    RouteOutcome o;
    o.kind = Kind::Refusal;
    o.reply = std::move(reply);
    o.refused = true;
    return o;
}

RouteOutcome RouteOutcome::OfJson(const Json& record) {
    auto ok = record.is_object() ? record.find("ok") : record.end();
    bool refused = ok != record.end() && ok->is_boolean() && !ok->get<bool>();
    return refused ? Refusal(Reply::FromJson(record)) : Answer(Reply::FromJson(record));
}

RouteOutcome RouteOutcome::StorageFailure(RouteOutcome said, std::string error, bool conflict) {
    said.kind = Kind::StorageFailure;
    said.storageError = std::move(error);
    said.conflict = conflict;
    return said;
}

}  // namespace agente::server
