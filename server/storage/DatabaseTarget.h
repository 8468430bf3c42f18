// Where the game's data lives, as given to --db: a SQLite file path, or a PostgreSQL connection
// URL (postgresql://... or postgres://...). Any other scheme is refused rather than taken for a
// file name. A URL carries no password: it comes from PGPASSWORD or ~/.pgpass, so that it never
// shows on a command line.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "server/core/Result.h"
#include "server/storage/Connection.h"

namespace agente::server {

struct DatabaseTarget {
    enum class Backend { Sqlite, Postgres };
    Backend backend = Backend::Sqlite;
    // The file path, or the URL as given.
    std::string location;

    static Result<DatabaseTarget> Parse(std::string_view text);
    bool IsPostgres() const { return backend == Backend::Postgres; }

    // A new connection; `sqliteWriter` is the lock the process's SQLite writers queue on.
    Result<std::unique_ptr<Connection>> Open(std::mutex* sqliteWriter) const;
};

}  // namespace agente::server
