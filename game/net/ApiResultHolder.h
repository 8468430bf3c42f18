// The result holder a waiting caller fills from a completion callback.
#pragma once
#include <optional>
#include <string>

namespace agente {

template <class T>
struct ApiResultHolder {
    bool finished = false;
    bool ok = false;
    std::optional<T> answer;
    std::string message;

    // A completion callback that fills this holder (the holder must outlive the request).
    auto Callback() {
        return [this](bool success, std::optional<T> a, const std::string& m) {
            finished = true;
            ok = success;
            answer = std::move(a);
            message = m;
        };
    }
    bool Succeeded() const { return finished && ok && answer.has_value(); }
};

// For operations whose callback has only the flag and the message.
struct ApiStatusHolder {
    bool finished = false;
    bool ok = false;
    std::string message;

    auto Callback() {
        return [this](bool success, const std::string& m) {
            finished = true;
            ok = success;
            message = m;
        };
    }
};

}  // namespace agente
