// What one run of a route came to, as a value the dispatcher acts on: an answer; a refusal (a
// JSON answer whose `ok` is false: the request was read and turned down); or a storage failure
// (the database failed under the route, so nothing after the failure was committed and nothing
// was decided). A storage failure that is a clash with a concurrent transaction, or a connection
// dropped before a commit was asked, may be run again.
#pragma once
#include <string>

#include "server/core/Json.h"
#include "server/http/Reply.h"

namespace agente::server {

struct RouteOutcome {
    enum class Kind { Answer, Refusal, StorageFailure };

    Kind kind = Kind::Answer;
    // What the route wrote: its answer or its refusal, and under a storage failure what it
    // wrote all the same.
    Reply reply;
    // The route's own word was a refusal (also under a storage failure).
    bool refused = false;
    // A storage failure's text (for the log) and whether the request may run again.
    std::string storageError;
    bool conflict = false;

    static RouteOutcome Answer(Reply reply);
    static RouteOutcome Refusal(Reply reply);
    // A JSON route's record: a refusal when its `ok` is false, else an answer.
    static RouteOutcome OfJson(const Json& record);
    // The database failed under a route that said `said`.
    static RouteOutcome StorageFailure(RouteOutcome said, std::string error, bool conflict);

    bool MayRunAgain() const { return kind == Kind::StorageFailure && conflict; }
};

}  // namespace agente::server
