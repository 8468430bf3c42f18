// The database schema and its migrations, applied in order at start, on either backend.
#pragma once
#include <string>

#include "server/storage/Connection.h"

namespace agente::server {

class Schema {
public:
    static constexpr int kVersion = 7;
    // Brings the database up to `target` (kVersion; an earlier one makes a database as an
    // earlier server left it) in one transaction; false with the reason on failure.
    static bool Migrate(Connection& db, std::string& error, int target = kVersion);
};

}  // namespace agente::server
