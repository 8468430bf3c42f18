// The database schema and its migrations, applied in order at start, on either backend.
#pragma once
#include "server/core/Result.h"
#include "server/storage/Connection.h"

namespace agente::server {

class Schema {
public:
    static constexpr int kVersion = 8;
    // Brings the database up to `target` (kVersion; an earlier one makes a database as an
    // earlier server left it) in one transaction; a failure with the reason.
    static Status Migrate(Connection& db, int target = kVersion);
};

}  // namespace agente::server
