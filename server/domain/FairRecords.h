// A fair session as stored: its GO and its UFOs, on the caller's connection and transaction.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "server/domain/FairPlay.h"
#include "server/storage/Connection.h"

namespace agente::server {

class FairRecords {
public:
    // The mission session's start on the server's clock (ms since the epoch), 0 when unknown.
    static long long StartMs(Connection& db, int64_t sessionId);
    // The session's GO and UFOs; nothing when GO was never asked.
    static std::optional<FairSession> Load(Connection& db, int64_t sessionId);
    static void Create(Connection& db, const FairSession& s);
    static void SetEarliest(Connection& db, int64_t sessionId, int indice, long long ms);
    static void SetServed(Connection& db, int64_t sessionId, int indice, long long ms);
    static void SetAnswered(Connection& db, int64_t sessionId, int indice, std::string_view answer,
                            bool right, long long ms);
};

}  // namespace agente::server
