// The wall clock: local date-time and UTC. Tests install a FakeWallClock they move by hand.
#pragma once
#include <chrono>
#include <cstdint>

#include "engine/core/LocalDateTime.h"

namespace engine {

class WallClock {
public:
    virtual ~WallClock() = default;
    // The device's local date and time.
    virtual LocalDateTime LocalNow() const = 0;
    // UTC as milliseconds since the Unix epoch.
    virtual int64_t UtcMillis() const = 0;
    LocalDateTime UtcNow() const { return LocalDateTime::FromMillis(UtcMillis()); }

    // The clock in force: the system clock unless a test installed another.
    static const WallClock& Current();
    // Installs `clock` (not owned); nullptr restores the system clock.
    static void Install(const WallClock* clock);
};

class SystemWallClock : public WallClock {
public:
    LocalDateTime LocalNow() const override;
    int64_t UtcMillis() const override;
};

// A clock that stands still until moved. Local time is UTC plus a fixed offset.
class FakeWallClock : public WallClock {
public:
    explicit FakeWallClock(LocalDateTime localNow = {2026, 6, 1, 12, 0, 0}, int offsetMinutes = 60)
        : local_(localNow), offsetMinutes_(offsetMinutes) {}
    LocalDateTime LocalNow() const override { return local_; }
    int64_t UtcMillis() const override { return local_.ToMillis() - int64_t(offsetMinutes_) * 60000; }
    void Set(LocalDateTime localNow) { local_ = localNow; }
    void Advance(double seconds) { local_ = local_.AddSeconds(seconds); }

private:
    LocalDateTime local_;
    int offsetMinutes_;
};

// Installs a clock for the lifetime of a scope.
class ScopedWallClock {
public:
    explicit ScopedWallClock(const WallClock& clock) { WallClock::Install(&clock); }
    ~ScopedWallClock() { WallClock::Install(nullptr); }
    ScopedWallClock(const ScopedWallClock&) = delete;
    ScopedWallClock& operator=(const ScopedWallClock&) = delete;
};

}  // namespace engine
