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
    // The tests' clock: the fair-play timings are in milliseconds. Only code in the process
    // reaches it (no request or option does, beyond --clock-offset's whole seconds at start).
    void AdvanceMillis(long long millis);

private:
    std::atomic<long long> offsetMillis_{0};
};

}  // namespace agente::server
