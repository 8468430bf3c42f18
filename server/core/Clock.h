// The server's notion of "now": the system clock, optionally shifted (tests move time forward to
// see missions start and end without waiting).
#pragma once
#include <atomic>
#include <ctime>
#include <string>

namespace agente::server {

class Clock {
public:
    std::time_t Now() const;
    // The same, to the millisecond since the Unix epoch.
    long long NowMillis() const;
    std::string NowText() const;
    std::string TodayText() const;
    void Advance(long long seconds);

private:
    std::atomic<long long> offsetSeconds_{0};
};

}  // namespace agente::server
