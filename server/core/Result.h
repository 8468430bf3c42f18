// Failures travel as values: Status (a success flag and a message) or Result<T> (a value or the
// message of its failure). Both must be looked at: dropping one is a compile warning, unless it
// is dropped on purpose with IgnoreResult where the reason is written. TRY returns a failure to
// the caller at once. The client's copy (engine/core/Result.h) and the server's
// (server/core/Result.h) are the same file but for their namespace, which a test checks: client
// and server share no include. On the server a refusal's message is the Portuguese text the
// client shows the player.
#pragma once
#include <optional>
#include <string>
#include <utility>

namespace agente::server {

// A failure on its way out of a function: converts to the function's Status or Result<T>.
struct Failure {
    std::string message;
};

struct [[nodiscard]] Status {
    bool ok = true;
    std::string message;

    Status() = default;
    Status(bool ok, std::string message) : ok(ok), message(std::move(message)) {}
    Status(Failure f) : ok(false), message(std::move(f.message)) {}

    static Status Ok() { return {}; }
    static Status Fail(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

template <class T>
struct [[nodiscard]] Result {
    std::optional<T> value;
    std::string message;

    Result() = default;
    Result(std::optional<T> value, std::string message)
        : value(std::move(value)), message(std::move(message)) {}
    Result(Failure f) : message(std::move(f.message)) {}

    static Result Ok(T v) { return {std::move(v), {}}; }
    static Result Fail(std::string message) { return {std::nullopt, std::move(message)}; }
    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
};

// Drops a result on purpose: write beside the call why nothing is to be done with a failure
// (the callee logged it already, or the caller goes on the same way either way).
template <class R>
void IgnoreResult(const R&) {}

}  // namespace agente::server

// Evaluates a Status or Result<T>; on failure returns that failure's message from the enclosing
// function (which returns Status or any Result<U>).
#define TRY(...)                                                                 \
    do {                                                                         \
        auto&& try_result_ = (__VA_ARGS__);                                      \
        if (!try_result_) return ::agente::server::Failure{try_result_.message}; \
    } while (0)
