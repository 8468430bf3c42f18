// One PostgreSQL connection with its statement cache.
#include "server/storage/PgConnection.h"

#include <cstdlib>
#include <cstring>

#include "server/storage/PgSql.h"

namespace agente::server {

namespace {

// The key of the advisory lock a starting process holds while it migrates and seeds.
constexpr const char* kMigrationLock = "SELECT pg_advisory_lock(7305514)";
// Must carry the same key as the lock and run on the same session: a session advisory lock
// outlives commits and rollbacks.
constexpr const char* kMigrationUnlock = "SELECT pg_advisory_unlock(7305514)";

// Replaces libpq's default, which prints notices to stderr, such as the one for CREATE TABLE IF
// NOT EXISTS on a table that exists.
void IgnoreNotice(void*, const char*) {}

// Serialization failure and deadlock: the transaction lost a race and may simply run again.
bool IsConflict(const char* sqlState) {
    return sqlState && (std::strcmp(sqlState, "40001") == 0 || std::strcmp(sqlState, "40P01") == 0);
}

}  // namespace

Result<std::unique_ptr<PgConnection>> PgConnection::Open(const std::string& url) {
    using R = Result<std::unique_ptr<PgConnection>>;
    PGconn* conn = PQconnectdb(url.c_str());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        // Copied before PQfinish, which frees the message along with the connection.
        std::string error = conn ? PQerrorMessage(conn) : "sem memória";
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        if (conn) PQfinish(conn);
        return R::Fail(std::move(error));
    }
    PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
    // From here the object owns conn, so the failure return below closes it through the
    // destructor.
    std::unique_ptr<PgConnection> c(new PgConnection(conn));
    if (PQsetClientEncoding(conn, "UTF8") != 0 ||
        !c->Exec("SET default_transaction_isolation = 'read committed'"))
        return R::Fail(c->HasError() ? c->ErrorText() : "a codificação UTF8 foi recusada");
    return R::Ok(std::move(c));
}

PgConnection::~PgConnection() {
    cache_.Clear();
    PQfinish(conn_);
}

// Takes ownership of `result` and clears it on success and failure alike, so callers must not
// touch it afterwards. A null result counts as a fatal error, with its text read from the
// connection.
bool PgConnection::Check(PGresult* result, std::string_view where) {
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (ok) {
        NoteChanges(result);
    } else if (!HasError()) {
        // Points into `result`, so it has to be used before the PQclear below.
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        std::string msg = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
        // A connection lost during a commit may or may not have committed: that one is not
        // run again.
        bool lost = PQstatus(conn_) == CONNECTION_BAD && where != "COMMIT";
        RecordError("PostgreSQL " + std::string(state ? state : "-") + " (" + msg + ") at " +
                        std::string(where.substr(0, 120)),
                    IsConflict(state) || lost);
    }
    if (result) PQclear(result);
    return ok;
}

void PgConnection::NoteChanges(const PGresult* result) {
    const char* n = PQcmdTuples(const_cast<PGresult*>(result));
    // The count comes as text: "3" gives 3, and the empty string of a command such as BEGIN or
    // COMMIT gives 0. Changes() must therefore be read before the commit.
    changes_ = n && *n ? std::atoi(n) : 0;
}

Statement& PgConnection::Prepare(std::string_view sql) {
    // The cache is keyed by the SQL as the caller wrote it; only a new entry pays for the rewrite
    // by PgSql::Query.
    if (PgStatement* kept = cache_.Find(sql)) {
        kept->Reset();
        return *kept;
    }
    return cache_.Add(std::string(sql), std::make_unique<PgStatement>(*this, PgSql::Query(sql)));
}

bool PgConnection::Exec(const char* sql) {
    if (HasError()) return false;
    CountStatement();
    return Check(PQexec(conn_, sql), sql);
}

int64_t PgConnection::LastInsertId() {
    if (HasError()) return 0;
    CountStatement();
    // lastval() is the session's latest sequence value, so this has to follow the INSERT before
    // anything else draws from a sequence.
    PGresult* r = PQexec(conn_, "SELECT lastval()");
    // Only the failure goes through Check; a success skips it and so leaves the INSERT's Changes()
    // count in place.
    if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1) {
        Check(r, "SELECT lastval()");
        return 0;
    }
    int64_t id = std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10);
    PQclear(r);
    return id;
}

void PgConnection::ResetAll() {
    cache_.ForEachUsed([](PgStatement& st) { st.Reset(); });
}

void PgConnection::Recycle() {
    ResetAll();
    cache_.EndRequest();
    if (PQstatus(conn_) == CONNECTION_BAD) {
        // The server went away (restart, network): a new session has no prepared statements.
        PQreset(conn_);
        // Each statement drops its prepared state so that its next execution prepares it again on
        // the new session.
        cache_.ForEach([](PgStatement& st) { st.Forget(); });
    } else if (PQtransactionStatus(conn_) != PQTRANS_IDLE) {
        // Sent directly because Exec refuses to run while the request's error is still held, which
        // is just when a transaction tends to be left open.
        CountStatement();
        PQclear(PQexec(conn_, "ROLLBACK"));
    }
}

bool PgConnection::BeginWrite(bool serializable) {
    return Exec(serializable ? "BEGIN ISOLATION LEVEL SERIALIZABLE"
                             : "BEGIN ISOLATION LEVEL READ COMMITTED");
}

bool PgConnection::CommitWrite() {
    // Check compares this exact text to tell a connection lost during a commit from other losses.
    return Exec("COMMIT");
}

void PgConnection::RollbackWrite() {
    // With an error held, Exec sends nothing, and the open transaction is ended by Recycle when
    // the connection is given back.
    Exec("ROLLBACK");
}

int PgConnection::SchemaVersion() {
    // to_regclass gives NULL for a missing table, where selecting from it would fail and leave a
    // sticky error. No table means version 0.
    Statement& exists = Prepare("SELECT to_regclass('esquema_versao') IS NOT NULL");
    bool has = exists.Step() && exists.Int(0) == 1;
    exists.Reset();
    if (HasError()) return -1;
    if (!has) return 0;
    Statement& st = Prepare("SELECT COALESCE(MAX(versao), 0) FROM esquema_versao");
    int v = st.Step() ? static_cast<int>(st.Int(0)) : -1;
    st.Reset();
    return HasError() ? -1 : v;
}

bool PgConnection::SetSchemaVersion(int version) {
    std::string sql =
        "CREATE TABLE IF NOT EXISTS esquema_versao (versao BIGINT NOT NULL); "
        "DELETE FROM esquema_versao; INSERT INTO esquema_versao (versao) VALUES (" +
        std::to_string(version) + ")";
    // PostgreSQL runs the statements of one such string as a single transaction, so no other
    // session sees the table emptied between the DELETE and the INSERT.
    return Exec(sql.c_str());
}

bool PgConnection::ApplyDdl(std::string_view sqliteDdl, std::string_view postgresDdl) {
    // Copied into a string because Exec needs a terminating NUL, which a string_view does not
    // promise.
    if (!postgresDdl.empty()) return Exec(std::string(postgresDdl).c_str());
    return Exec(PgSql::Ddl(sqliteDdl).c_str());
}

bool PgConnection::LockMigrations() {
    // Waits on the server until a process that holds the lock releases it.
    return Exec(kMigrationLock);
}

void PgConnection::UnlockMigrations() {
    // Exec does nothing while an error is held, so the error is set aside to let the unlock go
    // out, then put back with its conflict mark. An error of the unlock itself is dropped.
    std::string kept = ErrorText();
    bool conflict = Conflicted();
    ClearError();
    Exec(kMigrationUnlock);
    ClearError();
    if (!kept.empty()) RestoreError(std::move(kept), conflict);
}

}  // namespace agente::server
