// One SQLite connection with its statement cache.
#include "server/storage/SqliteConnection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "server/storage/SqliteStatement.h"

namespace agente::server {

namespace {

// A read's row lock (`FOR SHARE`, `FOR NO KEY UPDATE`, ... with an optional `OF table`) at the
// end of a statement: PostgreSQL takes it; here a write transaction already holds the whole
// file against every other writer, so the clause is left out.
std::string_view WithoutRowLock(std::string_view sql) {
    size_t at = sql.rfind(" FOR ");
    if (at == std::string_view::npos) return sql;
    std::string_view clause = sql.substr(at + 5);
    bool lock = false;
    for (std::string_view mode : {"UPDATE", "NO KEY UPDATE", "SHARE", "KEY SHARE"}) {
        if (clause.rfind(mode, 0) != 0) continue;
        std::string_view rest = clause.substr(mode.size());
        if (rest.rfind(" OF ", 0) == 0) {
            rest.remove_prefix(4);
            while (!rest.empty() &&
                   (std::isalnum(static_cast<unsigned char>(rest.front())) || rest.front() == '_' ||
                    rest.front() == ',' || rest.front() == ' '))
                rest.remove_prefix(1);
        }
        lock = lock || rest.empty();
    }
    return lock ? sql.substr(0, at) : sql;
}

}  // namespace

Result<std::unique_ptr<SqliteConnection>> SqliteConnection::Open(const std::string& path,
                                                                 std::mutex* writerLock) {
    using R = Result<std::unique_ptr<SqliteConnection>>;
    // The database holds personal data and password hashes: it is created 0600 (SQLite gives
    // its journal and WAL files the database's mode), and files left wider are narrowed. Only by
    // path, and only a file this call created is closed: closing any other descriptor of the
    // file would drop the locks this process's open connections hold on it.
    if (!path.empty() && path != ":memory:" && path.rfind("file:", 0) != 0) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
            int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
        }
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            std::string file = path + suffix;
            if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
                ::chmod(file.c_str(), 0600);
        }
    }
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return R::Fail(std::move(error));
    }
    std::unique_ptr<SqliteConnection> c(new SqliteConnection(db, writerLock));
    sqlite3_busy_timeout(db, 10000);
    if (sqlite3_db_readonly(db, "main") == 1) return OpenReadOnly(path, writerLock);
    // FULL: each commit's WAL frames reach the disk before the commit returns, so nothing
    // acknowledged (a token debit, a credit, a result) rolls back after a power cut; NORMAL
    // would only keep the database whole, losing the last commits.
    if (!c->Exec("PRAGMA journal_mode=WAL") || !c->Exec("PRAGMA foreign_keys=ON") ||
        !c->Exec("PRAGMA synchronous=FULL"))
        return R::Fail(c->ErrorText());
    return R::Ok(std::move(c));
}

Result<std::unique_ptr<SqliteConnection>> SqliteConnection::OpenReadOnly(const std::string& path,
                                                                         std::mutex* writerLock) {
    using R = Result<std::unique_ptr<SqliteConnection>>;
    // A file (or file system) that takes no writes: reads are served, every write is refused.
    // Without a write-ahead log beside it, nothing is waiting to be checkpointed and the file
    // is read as it is (immutable: no lock files to create); with one, SQLite reads through it.
    std::string uri = "file:";
    for (char ch : path) {
        if (ch == '%' || ch == '?' || ch == '#') {
            char esc[4];
            std::snprintf(esc, sizeof esc, "%%%02X", static_cast<unsigned char>(ch));
            uri += esc;
        } else {
            uri += ch;
        }
    }
    struct stat st {};
    uri += ::stat((path + "-wal").c_str(), &st) == 0 ? "?mode=ro" : "?mode=ro&immutable=1";
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return R::Fail(std::move(error));
    }
    std::unique_ptr<SqliteConnection> c(new SqliteConnection(db, writerLock));
    sqlite3_busy_timeout(db, 10000);
    if (!c->Exec("PRAGMA foreign_keys=ON") || !c->Exec("SELECT count(*) FROM sqlite_schema"))
        return R::Fail(c->ErrorText());
    return R::Ok(std::move(c));
}

SqliteConnection::~SqliteConnection() {
    cache_.Clear();
    sqlite3_close(db_);
}

Statement& SqliteConnection::Prepare(std::string_view sql) {
    if (SqliteStatement* kept = cache_.Find(sql)) {
        kept->Reset();
        return *kept;
    }
    sqlite3_stmt* stmt = nullptr;
    std::string_view text = WithoutRowLock(sql);
    int rc = sqlite3_prepare_v3(db_, text.data(), static_cast<int>(text.size()),
                                SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        RecordSqliteError(sql, rc);
        // A statement that cannot be prepared is a programming error; hand back a harmless one
        // whose steps do nothing because the error is already recorded.
        sqlite3_prepare_v2(db_, "SELECT 1 WHERE 0", -1, &stmt, nullptr);
        return cache_.Add("#failed:" + std::string(sql),
                          std::make_unique<SqliteStatement>(*this, stmt));
    }
    return cache_.Add(std::string(sql), std::make_unique<SqliteStatement>(*this, stmt));
}

bool SqliteConnection::Exec(const char* sql) {
    CountStatement();
    char* msg = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        std::string where = std::string(sql).substr(0, 60) + ": " + (msg ? msg : "");
        sqlite3_free(msg);
        RecordSqliteError(where, rc);
        return false;
    }
    return true;
}

void SqliteConnection::RecordSqliteError(std::string_view where, int rc) {
    if (HasError()) return;
    RecordError(std::string(sqlite3_errstr(rc)) + " (" + sqlite3_errmsg(db_) + ") at " +
                std::string(where.substr(0, 120)));
}

void SqliteConnection::ResetAll() {
    cache_.ForEachUsed([](SqliteStatement& st) { st.Reset(); });
}

void SqliteConnection::Recycle() {
    ResetAll();
    cache_.EndRequest();
}

int64_t SqliteConnection::LastInsertId() {
    return sqlite3_last_insert_rowid(db_);
}

int SqliteConnection::Changes() const {
    return sqlite3_changes(db_);
}

bool SqliteConnection::BeginWrite(bool) {
    if (writerLock_) turn_ = std::unique_lock<std::mutex>(*writerLock_);
    if (!HasError() && Exec("BEGIN IMMEDIATE")) return true;
    if (turn_.owns_lock()) turn_.unlock();
    return false;
}

bool SqliteConnection::CommitWrite() {
    if (!Exec("COMMIT")) return false;
    if (turn_.owns_lock()) turn_.unlock();
    return true;
}

void SqliteConnection::RollbackWrite() {
    Exec("ROLLBACK");
    if (turn_.owns_lock()) turn_.unlock();
}

int SqliteConnection::SchemaVersion() {
    Statement& st = Prepare("PRAGMA user_version");
    int v = st.Step() ? static_cast<int>(st.Int(0)) : -1;
    st.Reset();
    return v;
}

bool SqliteConnection::SetSchemaVersion(int version) {
    return Exec(("PRAGMA user_version = " + std::to_string(version)).c_str());
}

bool SqliteConnection::ApplyDdl(std::string_view sqliteDdl, std::string_view) {
    return Exec(std::string(sqliteDdl).c_str());
}

}  // namespace agente::server
