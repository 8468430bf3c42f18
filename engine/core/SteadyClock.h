// The clock a run measures durations by: it never goes back and no one sets it. In a real run it
// is the system's monotonic clock, which goes on counting while the process is stopped (a long
// frame, a debugger, a SIGSTOP) but not while the device is suspended, and the boot-time clock,
// which counts the suspends too. Headless fast runs and tests move a ManualSteadyClock by hand.
#pragma once
#include <cstdint>

namespace engine {

class SteadyClock {
public:
    virtual ~SteadyClock() = default;
    // Nanoseconds from an arbitrary start, suspends left out.
    virtual int64_t Nanos() const = 0;
    // Nanoseconds from an arbitrary start, the device's suspends included (where the platform
    // cannot tell, the same as Nanos(): a suspend is then charged from a UTC stamp).
    virtual int64_t BootNanos() const = 0;
    // Seconds from `fromNanos` to `toNanos`.
    static double Seconds(int64_t fromNanos, int64_t toNanos) {
        return double(toNanos - fromNanos) / 1e9;
    }
};

class SystemSteadyClock : public SteadyClock {
public:
    int64_t Nanos() const override;
    int64_t BootNanos() const override;
};

// A clock that stands still until moved.
class ManualSteadyClock : public SteadyClock {
public:
    int64_t Nanos() const override { return nanos_; }
    int64_t BootNanos() const override { return nanos_ + suspended_; }
    void Advance(double seconds) {
        if (seconds > 0) nanos_ += int64_t(seconds * 1e9 + 0.5);
    }
    // A suspend of `seconds`: the monotonic reading stands still, the boot-time one moves.
    void Suspend(double seconds) {
        if (seconds > 0) suspended_ += int64_t(seconds * 1e9 + 0.5);
    }

private:
    int64_t nanos_ = 0;
    int64_t suspended_ = 0;
};

}  // namespace engine
