// The server's own failure values: a success flag with a message, or a value with its message.
// A refusal carries the Portuguese text that the client shows to the player.
#pragma once
#include <optional>
#include <string>
#include <utility>

namespace agente::server {

struct Status {
    bool ok = true;
    std::string message;

    static Status Ok() { return {}; }
    static Status Fail(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

template <class T>
struct Result {
    std::optional<T> value;
    std::string message;

    static Result Ok(T v) { return {std::move(v), {}}; }
    static Result Fail(std::string message) { return {std::nullopt, std::move(message)}; }
    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
};

}  // namespace agente::server
