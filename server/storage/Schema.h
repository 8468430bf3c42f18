// The database schema and its migrations, applied in order at start, on either backend.
#pragma once
#include <string>

#include "server/storage/Connection.h"

namespace agente::server {

class Schema {
public:
    static constexpr int kVersion = 7;
    // Brings the database up to kVersion in one transaction; false with the reason on failure.
    static bool Migrate(Connection& db, std::string& error);
};

}  // namespace agente::server
