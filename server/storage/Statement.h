// One prepared statement of a Connection. Values are always bound, never pasted into SQL. Errors
// are recorded on the owning connection (see Connection), so a request reads like straight-line
// code and the dispatcher turns any storage failure into a refusal with nothing half-written.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace agente::server {

class Statement {
public:
    virtual ~Statement() = default;
    Statement() = default;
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

    // Binds one value to ?i, for a statement whose values are many of one shape (a row per
    // slot); Reset() first, as Bind does.
    template <class T>
    Statement& BindAt(int i, const T& value) {
        BindOne(i, value);
        return *this;
    }

    // Steps once: true when a row is available.
    virtual bool Step() = 0;
    // Runs to completion (for writes); false on error.
    virtual bool Run() = 0;
    virtual void Reset() = 0;

    virtual int64_t Int(int col) const = 0;
    virtual double Real(int col) const = 0;
    virtual std::string Text(int col) const = 0;
    virtual bool IsNull(int col) const = 0;
    virtual std::vector<unsigned char> Blob(int col) const = 0;

protected:
    virtual void BindInt(int i, int64_t v) = 0;
    virtual void BindReal(int i, double v) = 0;
    virtual void BindText(int i, std::string_view v) = 0;
    virtual void BindNull(int i) = 0;
    virtual void BindBlob(int i, const std::vector<unsigned char>& blob) = 0;

private:
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) void BindOne(int i, T v) {
        BindInt(i, static_cast<int64_t>(v));
    }
    void BindOne(int i, bool v) { BindInt(i, v ? 1 : 0); }
    void BindOne(int i, double v) { BindReal(i, v); }
    void BindOne(int i, std::string_view v) { BindText(i, v); }
    void BindOne(int i, const std::string& v) { BindText(i, v); }
    void BindOne(int i, const char* v) { BindText(i, v); }
    void BindOne(int i, std::nullptr_t) { BindNull(i); }
    void BindOne(int i, const std::vector<unsigned char>& blob) { BindBlob(i, blob); }
};

}  // namespace agente::server
