// The timeline of a result for the operator to read before paying a prize: its GO, each UFO's
// position and region, when its question was served and answered against the earliest the ship
// could have arrived, the stock replayed after each answer, and the replay beside the result
// recorded.
#pragma once
#include <cstdint>
#include <string>

#include "server/core/Result.h"
#include "server/storage/Connection.h"

namespace agente::server {

class FairAudit {
public:
    static Result<std::string> Timeline(Connection& db, int64_t resultId);
};

}  // namespace agente::server
