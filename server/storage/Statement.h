// One prepared SQLite statement. Values are always bound, never pasted into SQL. Errors are
// recorded on the owning connection (see Connection), so a request reads like straight-line code
// and the dispatcher turns any storage failure into a refusal with nothing half-written.
#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace agente::server {

class Connection;

class Statement {
public:
    Statement(Connection& owner, sqlite3_stmt* stmt) : owner_(owner), stmt_(stmt) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values to ?1, ?2, ... in order (after a reset).
    template <class... A>
    Statement& Bind(const A&... values) {
        Reset();
        int i = 0;
        (BindOne(++i, values), ...);
        return *this;
    }

    // Steps once: true when a row is available.
    bool Step();
    // Runs to completion (for writes); false on error.
    bool Run();
    void Reset();

    int64_t Int(int col) const;
    double Real(int col) const;
    std::string Text(int col) const;
    bool IsNull(int col) const;
    std::vector<unsigned char> Blob(int col) const;

private:
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) void BindOne(int i, T v) {
        BindInt(i, static_cast<int64_t>(v));
    }
    void BindOne(int i, bool v) { BindInt(i, v ? 1 : 0); }
    void BindInt(int i, int64_t v);
    void BindOne(int i, double v);
    void BindOne(int i, std::string_view v);
    void BindOne(int i, const std::string& v) { BindOne(i, std::string_view(v)); }
    void BindOne(int i, const char* v) { BindOne(i, std::string_view(v)); }
    void BindOne(int i, std::nullptr_t);
    void BindOne(int i, const std::vector<unsigned char>& blob);
    void Check(int rc, const char* what);

    Connection& owner_;
    sqlite3_stmt* stmt_;
};

}  // namespace agente::server
