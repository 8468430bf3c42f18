// Sliding-window limits on the credential routes (login, registration, password recovery and
// password change), per account (the e-mail) and per client address. The attempts live in the
// database (table tentativas_limite), so every server process on one database counts together.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "server/storage/Connection.h"

namespace agente::server {

class RateLimiter {
public:
    // What is counted: failed logins and failed password changes (a wrong current password),
    // and every registration and recovery request.
    enum class Route { Login, Registration, Recovery, PasswordChange };

    // Who makes the attempt: the e-mail as the routes normalise it, and the peer's address.
    struct Subject {
        std::string account;
        std::string address;
    };

    // The limit met: its setting's key and numbers, for the log and the tests.
    struct Hit {
        std::string setting;
        int64_t limit = 0;
        int64_t windowSeconds = 0;
    };

    // The first limit the subject already met, recording nothing. Cheap (two index reads), so a
    // route asks it before the slow work (a password hash) it would refuse.
    static std::optional<Hit> Reached(Connection& db, Route route, const Subject& who,
                                      std::time_t now);
    // Counts one attempt under both keys. When this attempt goes past a limit, it is not kept
    // and the limit is answered: concurrent attempts never get more than the limit through, and
    // one who keeps knocking while refused does not stretch the lock or fill the table.
    static std::optional<Hit> Record(Connection& db, Route route, const Subject& who,
                                     std::time_t now);
    // Forgets the account's attempts on the route (a login that succeeded).
    static void ForgetAccount(Connection& db, Route route, const std::string& account);

    // The refusals the routes answer while a limit holds.
    static constexpr const char* kTooManyAttempts =
        "Demasiadas tentativas. Aguarde alguns minutos e tente novamente.";
    static constexpr const char* kTooManyRequests =
        "Demasiados pedidos. Aguarde alguns minutos e tente novamente.";
};

}  // namespace agente::server
