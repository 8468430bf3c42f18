// One connection to the game's database with its cache of prepared statements: the storage
// interface every route and rule uses. Two backends implement it, SQLite (a file, the default)
// and PostgreSQL (a URL); DatabaseTarget picks one from --db. SQL is written once, in the form
// both accept, with ? or ?N placeholders; a backend adapts the little that differs (a read's
// row lock at the end, `FOR SHARE` or `FOR NO KEY UPDATE`, is PostgreSQL's: SQLite's write
// transaction holds the whole file, and it leaves the clause out).
// The first error of a request is kept ("sticky") until the request ends: later steps do
// nothing and an open transaction rolls back, so a failure never leaves half a write. The
// route's run reads it once, at its end, and returns it as its outcome (a storage failure).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "server/storage/Statement.h"

namespace agente::server {

class Connection {
public:
    virtual ~Connection() = default;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A cached statement for this SQL text, reset and ready to bind.
    virtual Statement& Prepare(std::string_view sql) = 0;
    // Runs SQL without values (transaction control, maintenance).
    virtual bool Exec(const char* sql) = 0;
    // The key given to the row the last INSERT of this connection added.
    virtual int64_t LastInsertId() = 0;
    // Rows changed by the last write.
    virtual int Changes() const = 0;
    // Resets every cached statement so that no read snapshot stays open.
    virtual void ResetAll() = 0;
    // Readies the connection for its next request when one gives it back: no statement or
    // transaction left open, and a connection the server dropped opened again.
    virtual void Recycle() = 0;

    // A write transaction (see Transaction). Serializable: every check and write inside it
    // sees one state that no other writer, in this process or another, changes before the
    // commit. Otherwise each statement sees what is committed when it runs (for transactions
    // whose every write re-checks its own condition); SQLite always serializes its writers.
    virtual bool BeginWrite(bool serializable) = 0;
    virtual bool CommitWrite() = 0;
    virtual void RollbackWrite() = 0;

    // Schema bookkeeping for Schema::Migrate: the applied version (-1 when unreadable), one
    // migration's DDL (SQLite's text, and PostgreSQL's own when it differs by more than the
    // column types; empty otherwise), and a lock held by one starting process at a time.
    virtual int SchemaVersion() = 0;
    virtual bool SetSchemaVersion(int version) = 0;
    virtual bool ApplyDdl(std::string_view sqliteDdl, std::string_view postgresDdl) = 0;
    virtual bool LockMigrations() = 0;
    virtual void UnlockMigrations() = 0;

    // Statements this connection has sent to the database, each execution once (transaction
    // control and the key of an insert included; preparing one is not counted): what a request
    // costs in round trips on PostgreSQL. The dispatcher logs each route's count at debug level.
    uint64_t StatementsRun() const { return statementsRun_; }
    void CountStatement() { ++statementsRun_; }

    bool HasError() const { return !error_.empty(); }
    const std::string& ErrorText() const { return error_; }
    // True when the whole request may run again: the error is a clash with a concurrent
    // transaction (the rerun sees the other's outcome), or the database dropped the connection
    // before a commit was asked (nothing of the request was kept).
    bool Conflicted() const { return conflicted_; }
    void RecordError(std::string text, bool conflict = false);
    void ClearError() {
        error_.clear();
        conflicted_ = false;
    }
    void RestoreError(std::string text, bool conflict) {
        error_ = std::move(text);
        conflicted_ = conflict;
    }

private:
    std::string error_;
    bool conflicted_ = false;
    uint64_t statementsRun_ = 0;
};

}  // namespace agente::server
