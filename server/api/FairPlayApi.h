// Fair play's routes: GO, each question served on arrival at its UFO without its key, and each
// answer timed by the server's clock; the server closes the session itself and records the
// score it replayed. Registered only in fair mode (the default; --client-scoring leaves the
// game's own protocol alone).
#pragma once
#include <optional>

#include "server/domain/MissionRecords.h"
#include "server/domain/PrizeRow.h"
#include "server/http/Router.h"

namespace agente::server {

class FairPlayApi {
public:
    static void Register(Router& router);

    // The finish of an open session in fair mode: the server's result from the answers it
    // holds, never the client's figures. A session still running is closed as one the player
    // left: its stock runs out. Answers the result's id, or 0 when another request closed the
    // session first. Runs in the caller's transaction.
    static int64_t Close(ApiRequest& req, const GameSession& session,
                         const std::optional<PrizeRow>& prize);
};

}  // namespace agente::server
