// The demo seed: a confirmed demo account, a few other players, the question bank, pictures,
// today's free prize and four paid prizes in different states (open for sign-ups, running,
// ended with results, cancelled with refunds), dated relative to the moment the server starts.
// Running it again on the same database keeps what still fits and replaces a demo prize only
// when time has moved it out of its state.
#pragma once
#include <string>

#include "server/core/PasswordHasher.h"
#include "server/core/Result.h"
#include "server/storage/Connection.h"

namespace agente::server {

class DemoSeed {
public:
    static constexpr const char* kDefaultEmail = "demo@agente.local";
    static constexpr const char* kDefaultPassword = "agente123";

    struct Options {
        std::string email = kDefaultEmail;
        std::string password = kDefaultPassword;
    };

    static Status Apply(Connection& db, PasswordHasher& hasher, const std::string& now,
                        const Options& options);
};

}  // namespace agente::server
