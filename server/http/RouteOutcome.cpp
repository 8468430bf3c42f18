// What one run of a route came to.
#include "server/http/RouteOutcome.h"

namespace agente::server {

// Built in place: a default Reply would allocate its content type only to drop it, on every
// request.
RouteOutcome RouteOutcome::Answer(Reply reply) {
    return {.kind = Kind::Answer, .reply = std::move(reply)};
}

RouteOutcome RouteOutcome::Refusal(Reply reply) {
    return {.kind = Kind::Refusal, .reply = std::move(reply), .refused = true};
}

RouteOutcome RouteOutcome::OfJson(const Json& record) {
    auto ok = record.find("ok");  // end() for anything but an object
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
