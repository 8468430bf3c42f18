// One PostgreSQL statement.
#include "server/storage/PgStatement.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "server/storage/PgConnection.h"

namespace agente::server {

namespace {
// Runs one SQL text many times: the Bind calls fill params_, the first execution prepares the
// statement on the server, and later ones reuse its name. Step executes on its first call and then
// walks the rows, which the client holds in full in result_; Run executes and discards them. Reset
// has to come before the next use, since it frees the rows and lets Step execute again.
constexpr Oid kInt8 = 20;
constexpr Oid kFloat8 = 701;
constexpr Oid kBytea = 17;
}  // namespace

PgStatement::~PgStatement() {
    if (result_) PQclear(result_);
}

void PgStatement::Reset() {
    if (result_) {
        PQclear(result_);
        result_ = nullptr;
    }
    // The parameters keep their number and types, which the prepared statement was built with; one
    // not bound again is sent as NULL.
    row_ = -1;
    executed_ = false;
    for (Param& p : params_) {
        p.value.clear();
        p.null = true;
        p.binary = false;
    }
}

PgStatement::Param& PgStatement::At(int i) {
    // Placeholders count from 1, so binding 3 first makes three slots. Growing may move them, so
    // the returned reference holds only until the next At.
    if (params_.size() < static_cast<size_t>(i)) params_.resize(static_cast<size_t>(i));
    return params_[static_cast<size_t>(i - 1)];
}

void PgStatement::BindInt(int i, int64_t v) {
    Param& p = At(i);
    p.value = std::to_string(v);
    p.null = false;
    p.type = kInt8;
}

void PgStatement::BindReal(int i, double v) {
    char buf[40];
    // Seventeen significant digits bring a double back to exactly the same value.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    Param& p = At(i);
    p.value = buf;
    p.null = false;
    p.type = kFloat8;
}

void PgStatement::BindText(int i, std::string_view v) {
    Param& p = At(i);
    p.value.assign(v.data(), v.size());
    p.null = false;
    // A NUL cannot travel in a text value; such text is refused rather than cut short.
    if (p.value.find('\0') != std::string::npos)
        owner_.RecordError("PostgreSQL: texto com o carácter NUL em " + sql_.substr(0, 120));
}

void PgStatement::BindNull(int i) {
    At(i).null = true;
}

void PgStatement::BindBlob(int i, const std::vector<unsigned char>& blob) {
    Param& p = At(i);
    p.value.assign(reinterpret_cast<const char*>(blob.data()), blob.size());
    p.null = false;
    // Binary format sends the bytes as they are, NULs included, with the length taken from the
    // size.
    p.binary = true;
    p.type = kBytea;
}

bool PgStatement::Execute() {
    if (owner_.HasError()) return false;
    PGconn* conn = owner_.Raw();
    int n = static_cast<int>(params_.size());
    // Preparing waits for the first execution because the parameter types are known only once
    // values are bound. name_ is set only after success, so a failed prepare is not mistaken for a
    // usable one.
    if (name_.empty()) {
        std::vector<Oid> types;
        for (const Param& p : params_) types.push_back(p.type);
        std::string name = owner_.NextStatementName();
        if (!owner_.Check(PQprepare(conn, name.c_str(), sql_.c_str(), n, types.data()), sql_))
            return false;
        name_ = std::move(name);
    }
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const Param& p : params_) {
        // These pointers reach into params_, which must stay unchanged until the call returns.
        values.push_back(p.null ? nullptr : p.value.c_str());
        lengths.push_back(static_cast<int>(p.value.size()));
        formats.push_back(p.binary ? 1 : 0);
    }
    owner_.CountStatement();
    PGresult* r =
        PQexecPrepared(conn, name_.c_str(), n, values.data(), lengths.data(), formats.data(), 0);
    ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_TUPLES_OK) {
        // Rows bypass Check, which would clear the result; it is kept here until Reset, Run or the
        // destructor frees it.
        owner_.NoteChanges(r);
        result_ = r;
        return true;
    }
    return owner_.Check(r, sql_);
}

bool PgStatement::Step() {
    if (owner_.HasError()) return false;
    if (!executed_) {
        // Set before executing, so that a Step after a failure does not send the statement again.
        executed_ = true;
        if (!Execute()) return false;
    }
    if (!result_) return false;
    // From -1, two rows give 0 and 1, both true, then 2, which is false.
    ++row_;
    return row_ < PQntuples(result_);
}

bool PgStatement::Run() {
    if (owner_.HasError()) return false;
    executed_ = true;
    bool ok = Execute();
    // Rows, as from a RETURNING clause, are dropped here; their count stays in the connection's
    // Changes().
    if (result_) {
        PQclear(result_);
        result_ = nullptr;
    }
    return ok;
}

const char* PgStatement::Cell(int col) const {
    // Off a row or past the last column reads as NULL, which the readers turn into 0, an empty
    // string or an empty blob.
    if (!result_ || row_ < 0 || row_ >= PQntuples(result_) || col >= PQnfields(result_))
        return nullptr;
    if (PQgetisnull(result_, row_, col)) return nullptr;
    return PQgetvalue(result_, row_, col);
}

int64_t PgStatement::Int(int col) const {
    const char* v = Cell(col);
    if (!v) return 0;
    // Booleans (EXISTS, comparisons) arrive as t / f.
    if (v[0] == 't' && v[1] == '\0') return 1;
    if (v[0] == 'f' && v[1] == '\0') return 0;
    return std::strtoll(v, nullptr, 10);
}

double PgStatement::Real(int col) const {
    const char* v = Cell(col);
    return v ? std::strtod(v, nullptr) : 0.0;
}

std::string PgStatement::Text(int col) const {
    const char* v = Cell(col);
    if (!v) return {};
    return std::string(v, static_cast<size_t>(PQgetlength(result_, row_, col)));
}

bool PgStatement::IsNull(int col) const {
    return Cell(col) == nullptr;
}

std::vector<unsigned char> PgStatement::Blob(int col) const {
    const char* v = Cell(col);
    if (!v) return {};
    size_t n = 0;
    // Results are asked for as text, so a bytea arrives escaped: \x4142 becomes the two bytes 41
    // and 42. libpq allocates the output, hence PQfreemem after the copy.
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
    if (!bytes) return {};
    std::vector<unsigned char> out(bytes, bytes + n);
    PQfreemem(bytes);
    return out;
}

}  // namespace agente::server
