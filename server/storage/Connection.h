// One SQLite connection (WAL, foreign keys, busy time-out) with its cache of prepared
// statements. The first error of a request is kept ("sticky") until the request ends: later
// steps do nothing and an open transaction rolls back, so a failure never leaves half a write.
#pragma once
#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/storage/Statement.h"

namespace agente::server {

class Connection {
public:
    static std::unique_ptr<Connection> Open(const std::string& path, std::string& error);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A cached statement for this SQL text, reset and ready to bind.
    Statement& Prepare(std::string_view sql);
    // Runs SQL without values (schema, pragmas, transaction control).
    bool Exec(const char* sql);

    bool HasError() const { return !error_.empty(); }
    const std::string& ErrorText() const { return error_; }
    void RecordError(std::string_view where, int rc);
    void ClearError() { error_.clear(); }
    void RestoreError(std::string text) { error_ = std::move(text); }
    // Resets every cached statement so that no read snapshot stays open.
    void ResetAll();

    // Writers of this process queue on this lock before BEGIN IMMEDIATE, so they wait their
    // turn without SQLite's busy sleeps; other processes (admin commands) still meet the
    // busy time-out.
    void SetWriterLock(std::mutex* lock) { writerLock_ = lock; }
    std::mutex* WriterLock() const { return writerLock_; }

    int64_t LastInsertId() const;
    int Changes() const;

private:
    explicit Connection(sqlite3* db) : db_(db) {}
    sqlite3* db_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
    std::string error_;
    std::mutex* writerLock_ = nullptr;
};

}  // namespace agente::server
