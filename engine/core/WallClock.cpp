// The system wall clock.
#include "engine/core/WallClock.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace engine {

// Reads the system clock once per call and cuts it to whole milliseconds, returned either as a UTC
// count or broken down into local calendar fields.
LocalDateTime SystemWallClock::LocalNow() const {
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t secs = std::time_t(ms / 1000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    // tm counts years from 1900 and months from 0, so 126 and 5 become 2026 and 6.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,    tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     int(ms % 1000)};
}

int64_t SystemWallClock::UtcMillis() const {
    auto now = std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

LocalDateTime ServerAlignedClock::LocalNow() const {
    if (aligned_)
        return LocalDateTime::FromMillis(UtcMillis() + int64_t(zoneOffsetMinutes_) * 60000);
    // The device's own zone (and its changes of summer time), shifted by the correction.
    if (approximate_)
        return LocalDateTime::FromMillis(device_.LocalNow().ToMillis() + offsetMillis_);
    return device_.LocalNow();
}

void ServerAlignedClock::Align(int64_t serverUtcMillis, int zoneOffsetMinutes) {
    offsetMillis_ = serverUtcMillis - device_.UtcMillis();
    zoneOffsetMinutes_ = zoneOffsetMinutes;
    aligned_ = true;
    approximate_ = false;
}

bool ServerAlignedClock::AlignApproximately(int64_t serverUtcMillis, int64_t uncertaintyMillis) {
    if (aligned_) return false;
    // The clock in force agrees with the reading as far as it can tell: nothing to correct.
    if (std::llabs(serverUtcMillis - UtcMillis()) <= std::max<int64_t>(uncertaintyMillis, 0))
        return false;
    offsetMillis_ = serverUtcMillis - device_.UtcMillis();
    approximate_ = true;
    return true;
}

}  // namespace engine
