// The database schema and its migrations, applied in order at start (PRAGMA user_version).
#pragma once
#include <string>

#include "server/storage/Connection.h"

namespace agente::server {

class Schema {
public:
    static constexpr int kVersion = 1;
    // Brings the file up to kVersion in one transaction; false with the reason on failure.
    static bool Migrate(Connection& db, std::string& error);
};

}  // namespace agente::server
