// One prepared SQLite statement.
#include "server/storage/SqliteStatement.h"

#include "server/storage/SqliteConnection.h"

namespace agente::server {

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

// Resetting comes first because SQLite refuses new bindings on a statement still in mid-run. It
// also keeps old values, so clearing them makes any parameter not bound again read as NULL.
void SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    started_ = false;
}

// Bind calls return nothing; a failure is kept on the connection, where Step and Run see it and
// refuse to execute.
void SqliteStatement::Check(int rc, const char* what) {
    if (rc != SQLITE_OK) owner_.RecordSqliteError(what, rc);
}

void SqliteStatement::BindInt(int i, int64_t v) {
    Check(sqlite3_bind_int64(stmt_, i, v), "bind");
}
void SqliteStatement::BindReal(int i, double v) {
    Check(sqlite3_bind_double(stmt_, i, v), "bind");
}
void SqliteStatement::BindText(int i, std::string_view v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before the
    // first step.
    Check(sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT),
          "bind");
}
void SqliteStatement::BindNull(int i) {
    Check(sqlite3_bind_null(stmt_, i), "bind");
}
void SqliteStatement::BindBlob(int i, const std::vector<unsigned char>& blob) {
    Check(sqlite3_bind_blob(stmt_, i, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT),
          "bind");
}

// False means either no more rows or an error; the connection's HasError tells them apart. Reading
// three rows takes four calls but counts as one statement, as started_ holds until Reset.
bool SqliteStatement::Step() {
    if (owner_.HasError()) return false;
    if (!started_) {
        started_ = true;
        owner_.CountStatement();
    }
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) owner_.RecordSqliteError(sqlite3_sql(stmt_), rc);
    return false;
}

bool SqliteStatement::Run() {
    if (owner_.HasError()) return false;
    owner_.CountStatement();
    int rc;
    // Rows are discarded, so a statement that returns some still runs to its end.
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        owner_.RecordSqliteError(sqlite3_sql(stmt_), rc);
        return false;
    }
    // Ends the execution but keeps the bound values.
    sqlite3_reset(stmt_);
    return true;
}

int64_t SqliteStatement::Int(int col) const {
    return sqlite3_column_int64(stmt_, col);
}
double SqliteStatement::Real(int col) const {
    return sqlite3_column_double(stmt_, col);
}
std::string SqliteStatement::Text(int col) const {
    const unsigned char* t = sqlite3_column_text(stmt_, col);
    if (!t) return {};
    // The length is asked after the text, since fetching it may convert the value and change its
    // byte count.
    return std::string(reinterpret_cast<const char*>(t),
                       static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
}
bool SqliteStatement::IsNull(int col) const {
    return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}
std::vector<unsigned char> SqliteStatement::Blob(int col) const {
    const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, col));
    int n = sqlite3_column_bytes(stmt_, col);
    // NULL and a zero-length blob both come back as an empty vector.
    if (!p || n <= 0) return {};
    return std::vector<unsigned char>(p, p + n);
}

}  // namespace agente::server
