// Token balances. Every change goes through here inside the caller's transaction and leaves a
// line in movimentos_tokens, so a balance can always be explained.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/storage/Connection.h"

namespace agente::server {

class TokenLedger {
public:
    // Adds `delta` (negative to debit) and answers the new balance; nothing when the balance
    // would fall below zero or the player does not exist.
    static std::optional<int64_t> Apply(Connection& db, int64_t userId, int64_t delta,
                                        std::string_view reason, std::string_view reference,
                                        const std::string& now);
    static int64_t Balance(Connection& db, int64_t userId);
};

}  // namespace agente::server
