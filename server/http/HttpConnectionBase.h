// What the listener asks of any held connection, plain or TLS: to stop, and, when the server is
// full, whether it waits idle (and since when) so that the oldest idle one makes room.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>

namespace agente::server {

class HttpConnectionBase {
public:
    virtual ~HttpConnectionBase() = default;
    // Finish the request under way (its answer says the connection closes); an idle
    // connection closes at once.
    virtual void Drain() = 0;
    // Close now, whatever is under way.
    virtual void ForceClose() = 0;
    // Close if it still waits for a request; a request begun meanwhile is served.
    virtual void CloseIfIdle() = 0;

    // SteadyMs() since the connection waits for a request; 0 while one is under way. Read by
    // the listener from any thread.
    int64_t IdleSince() const { return idleSince_.load(std::memory_order_relaxed); }
    static int64_t SteadyMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

protected:
    std::atomic<int64_t> idleSince_{0};
};

}  // namespace agente::server
