// The SQLite backend: one connection to a database file (WAL, foreign keys, busy time-out).
// Writers of this process queue on a shared lock before BEGIN IMMEDIATE, so they wait their
// turn without SQLite's busy sleeps; other processes (admin commands) meet the busy time-out.
#pragma once
#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/core/Result.h"
#include "server/storage/Connection.h"
#include "server/storage/SqliteStatement.h"
#include "server/storage/StatementCache.h"

namespace agente::server {

class SqliteConnection final : public Connection {
public:
    static Result<std::unique_ptr<SqliteConnection>> Open(const std::string& path,
                                                          std::mutex* writerLock);
    ~SqliteConnection() override;

    Statement& Prepare(std::string_view sql) override;
    bool Exec(const char* sql) override;
    int64_t LastInsertId() override;
    int Changes() const override;
    void ResetAll() override;
    void Recycle() override;

    bool BeginWrite(bool serializable) override;
    bool CommitWrite() override;
    void RollbackWrite() override;

    int SchemaVersion() override;
    bool SetSchemaVersion(int version) override;
    bool ApplyDdl(std::string_view sqliteDdl, std::string_view postgresDdl) override;
    bool LockMigrations() override { return true; }
    void UnlockMigrations() override {}

    void RecordSqliteError(std::string_view where, int rc);

private:
    static Result<std::unique_ptr<SqliteConnection>> OpenReadOnly(const std::string& path,
                                                                  std::mutex* writerLock);
    SqliteConnection(sqlite3* db, std::mutex* writerLock) : db_(db), writerLock_(writerLock) {}
    sqlite3* db_;
    StatementCache<SqliteStatement> cache_;
    std::mutex* writerLock_;
    std::unique_lock<std::mutex> turn_;
};

}  // namespace agente::server
