// Login sessions: a random 256-bit token per login, stored only as its digest, valid until an
// expiry that slides forward with use. Logout ends one; a password change ends all of a player's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/storage/Connection.h"

namespace agente::server {

class Sessions {
public:
    // The refusal for a missing, unknown or expired token; the client's guard recognises it.
    static constexpr const char* kRefused = "Sessão inválida ou expirada.";

    struct Created {
        int64_t idSessao = 0;
        std::string token;
        std::string expiresAt;
    };
    struct Authenticated {
        int64_t idSessao = 0;
        int64_t userId = 0;
    };

    static std::optional<Created> Create(Connection& db, int64_t userId, const std::string& now,
                                         int64_t hours);
    // The session of `token`, renewed to the configured lifetime; one statement reads the
    // session and that lifetime together (plus a renewal at most once a minute).
    static std::optional<Authenticated> Authenticate(Connection& db, std::string_view token,
                                                     const std::string& now);
    static void End(Connection& db, int64_t idSessao);
    static void EndAllFor(Connection& db, int64_t userId);
};

}  // namespace agente::server
