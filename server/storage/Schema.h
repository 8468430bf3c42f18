// The database schema and its migrations, applied in order at start, on either backend.
#pragma once
#include "server/core/Result.h"
#include "server/storage/Connection.h"

namespace agente::server {

class Schema {
public:
    static constexpr int kVersion = 6;
    // Brings the database up to kVersion in one transaction; a failure with the reason.
    static Status Migrate(Connection& db);
};

}  // namespace agente::server
