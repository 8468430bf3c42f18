// One prepared SQLite statement.
#include "server/storage/Statement.h"

#include "server/storage/Connection.h"

namespace agente::server {

// Drives one prepared statement: values are bound by C++ type, Step or Run executes it, and the
// getters read the current row. Failures go to the owner, whose error state blocks further
// execution. The handle is finalized with the object.
Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Statement::Check(int rc, const char* what) {
    if (rc != SQLITE_OK) owner_.RecordError(what, rc);
}

void Statement::BindInt(int i, int64_t v) {
    Check(sqlite3_bind_int64(stmt_, i, v), "bind");
}
void Statement::BindOne(int i, double v) {
    Check(sqlite3_bind_double(stmt_, i, v), "bind");
}
void Statement::BindOne(int i, std::string_view v) {
    Check(sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT),
          "bind");
}
void Statement::BindOne(int i, std::nullptr_t) {
    Check(sqlite3_bind_null(stmt_, i), "bind");
}
void Statement::BindOne(int i, const std::vector<unsigned char>& blob) {
    Check(sqlite3_bind_blob(stmt_, i, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT),
          "bind");
}

bool Statement::Step() {
    // A failed bind is noticed here, so the statement never runs with a value missing.
    if (owner_.HasError()) return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // sqlite3_sql returns the text with its placeholders, so bound values stay out of the error.
    if (rc != SQLITE_DONE) owner_.RecordError(sqlite3_sql(stmt_), rc);
    // False means either no more rows or a failure; the owner's HasError tells them apart.
    return false;
}

bool Statement::Run() {
    if (owner_.HasError()) return false;
    int rc;
    // Rows are discarded, so a write that returns rows still runs to its end.
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        owner_.RecordError(sqlite3_sql(stmt_), rc);
        return false;
    }
    sqlite3_reset(stmt_);
    return true;
}

int64_t Statement::Int(int col) const {
    return sqlite3_column_int64(stmt_, col);
}
double Statement::Real(int col) const {
    return sqlite3_column_double(stmt_, col);
}
std::string Statement::Text(int col) const {
    const unsigned char* t = sqlite3_column_text(stmt_, col);
    // SQL NULL gives a null pointer, which std::string cannot take; it reads as empty, and IsNull
    // tells the two apart.
    if (!t) return {};
    // The explicit byte count keeps embedded zero bytes: a 3-byte value with a zero in the middle
    // stays 3 bytes long.
    return std::string(reinterpret_cast<const char*>(t),
                       static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
}
bool Statement::IsNull(int col) const {
    return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}
std::vector<unsigned char> Statement::Blob(int col) const {
    const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, col));
    int n = sqlite3_column_bytes(stmt_, col);
    if (!p || n <= 0) return {};
    return std::vector<unsigned char>(p, p + n);
}

}  // namespace agente::server
