// Drives the HTTP client outside a frame loop until a transfer completes or wall time runs out.
#pragma once
#include <chrono>
#include <thread>

#include "engine/net/HttpClient.h"

namespace testsupport {

inline bool AwaitTransfer(engine::HttpClient& http, const engine::HttpTransfer& transfer,
                          double seconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!transfer.Done() && std::chrono::steady_clock::now() < until) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return transfer.Done();
}

}  // namespace testsupport
