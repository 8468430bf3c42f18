// The PostgreSQL backend (libpq): one connection to a database given by URL. A write
// transaction is SERIALIZABLE, so the checks and writes of a request hold across processes as
// they do under SQLite's single writer; a clash with a concurrent transaction is marked as a
// conflict, and the dispatcher runs the request again.
#pragma once
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/core/Result.h"
#include "server/storage/Connection.h"
#include "server/storage/PgStatement.h"
#include "server/storage/StatementCache.h"

namespace agente::server {

class PgConnection final : public Connection {
public:
    static Result<std::unique_ptr<PgConnection>> Open(const std::string& url);
    ~PgConnection() override;

    Statement& Prepare(std::string_view sql) override;
    bool Exec(const char* sql) override;
    int64_t LastInsertId() override;
    int Changes() const override { return changes_; }
    void ResetAll() override;
    void Recycle() override;

    bool BeginWrite(bool serializable) override;
    bool CommitWrite() override;
    void RollbackWrite() override;

    int SchemaVersion() override;
    bool SetSchemaVersion(int version) override;
    bool ApplyDdl(std::string_view sqliteDdl, std::string_view postgresDdl) override;
    bool LockMigrations() override;
    void UnlockMigrations() override;

    PGconn* Raw() { return conn_; }
    // Takes a finished command's result: records its error, or keeps its count of changed rows.
    // True when it succeeded.
    bool Check(PGresult* result, std::string_view where);
    void NoteChanges(const PGresult* result);
    std::string NextStatementName() { return std::string(1, 's').append(std::to_string(++named_)); }

private:
    explicit PgConnection(PGconn* conn) : conn_(conn) {}
    PGconn* conn_;
    StatementCache<PgStatement> cache_;
    int changes_ = 0;
    int named_ = 0;
};

}  // namespace agente::server
