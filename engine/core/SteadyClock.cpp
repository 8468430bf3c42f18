// The system's monotonic and boot-time clocks.
#include "engine/core/SteadyClock.h"

#include <time.h>

namespace engine {
namespace {

// Reads a system clock as a single nanosecond count, 0 if the read fails; boot time falls back to
// the monotonic clock where CLOCK_BOOTTIME is not defined.
int64_t Read(clockid_t id) {
    timespec ts{};
    if (clock_gettime(id, &ts) != 0) return 0;
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace

int64_t SystemSteadyClock::Nanos() const {
    return Read(CLOCK_MONOTONIC);
}

int64_t SystemSteadyClock::BootNanos() const {
#ifdef CLOCK_BOOTTIME
    return Read(CLOCK_BOOTTIME);
#else
    return Read(CLOCK_MONOTONIC);
#endif
}

}  // namespace engine
