// One-use links sent by mail (e-mail confirmation, password reset): a random token stored as
// its digest, with an expiry.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/storage/Connection.h"

namespace agente::server {

class EmailLinks {
public:
    static constexpr const char* kConfirm = "confirmacao";
    static constexpr const char* kReset = "recuperacao";

    // A new link token for the player.
    static std::string Create(Connection& db, int64_t userId, const char* kind,
                              const std::string& now, long long validSeconds);
    // A new link token that cancels the player's unused links of that kind. Inside a write
    // transaction: racing renewals for one player take turns, and one link is left.
    static std::string Renew(Connection& db, int64_t userId, const char* kind,
                             const std::string& now, long long validSeconds);
    // The player of an unused, unexpired link of that kind.
    static std::optional<int64_t> Find(Connection& db, std::string_view token, const char* kind,
                                       const std::string& now);
    // Marks it used; false when it was already used (another request won).
    static bool Use(Connection& db, std::string_view token, const std::string& now);
};

}  // namespace agente::server
