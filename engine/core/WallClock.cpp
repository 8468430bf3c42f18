// The system wall clock.
#include "engine/core/WallClock.h"

#include <ctime>

namespace engine {

LocalDateTime SystemWallClock::LocalNow() const {
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t secs = std::time_t(ms / 1000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,    tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     int(ms % 1000)};
}

int64_t SystemWallClock::UtcMillis() const {
    auto now = std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

LocalDateTime ServerAlignedClock::LocalNow() const {
    if (!aligned_) return device_.LocalNow();
    return LocalDateTime::FromMillis(UtcMillis() + int64_t(zoneOffsetMinutes_) * 60000);
}

void ServerAlignedClock::Align(int64_t serverUtcMillis, int zoneOffsetMinutes) {
    offsetMillis_ = serverUtcMillis - device_.UtcMillis();
    zoneOffsetMinutes_ = zoneOffsetMinutes;
    aligned_ = true;
}

}  // namespace engine
