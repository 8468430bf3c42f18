// One SQLite connection with its statement cache and sticky error.
#include "server/storage/Connection.h"

namespace agente::server {

std::unique_ptr<Connection> Connection::Open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<Connection> c(new Connection(db));
    sqlite3_busy_timeout(db, 10000);
    if (!c->Exec("PRAGMA journal_mode=WAL") || !c->Exec("PRAGMA foreign_keys=ON") ||
        !c->Exec("PRAGMA synchronous=NORMAL")) {
        error = c->ErrorText();
        return nullptr;
    }
    return c;
}

Connection::~Connection() {
    cache_.clear();
    sqlite3_close(db_);
}

Statement& Connection::Prepare(std::string_view sql) {
    auto it = cache_.find(std::string(sql));
    if (it != cache_.end()) {
        it->second->Reset();
        return *it->second;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        RecordError(sql, rc);
        // A statement that cannot be prepared is a programming error; hand back a harmless one
        // whose steps do nothing because the error is already recorded.
        sqlite3_prepare_v2(db_, "SELECT 1 WHERE 0", -1, &stmt, nullptr);
        auto s = std::make_unique<Statement>(*this, stmt);
        Statement& ref = *s;
        cache_.emplace("#failed:" + std::string(sql), std::move(s));
        return ref;
    }
    auto s = std::make_unique<Statement>(*this, stmt);
    Statement& ref = *s;
    cache_.emplace(std::string(sql), std::move(s));
    return ref;
}

bool Connection::Exec(const char* sql) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        std::string where = std::string(sql).substr(0, 60) + ": " + (msg ? msg : "");
        sqlite3_free(msg);
        RecordError(where, rc);
        return false;
    }
    return true;
}

void Connection::RecordError(std::string_view where, int rc) {
    if (!error_.empty()) return;
    error_ = std::string(sqlite3_errstr(rc)) + " (" + sqlite3_errmsg(db_) + ") at " +
             std::string(where.substr(0, 120));
}

void Connection::ResetAll() {
    for (auto& [sql, st] : cache_) st->Reset();
}

int64_t Connection::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Connection::Changes() const {
    return sqlite3_changes(db_);
}

}  // namespace agente::server
