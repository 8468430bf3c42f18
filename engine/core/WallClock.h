// The wall clock: local date-time and UTC. The run's services hold the clock in force; tests give
// theirs a FakeWallClock they move by hand.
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
    int64_t UtcMillis() const override {
        return local_.ToMillis() - int64_t(offsetMinutes_) * 60000;
    }
    void Set(LocalDateTime localNow) { local_ = localNow; }
    void Advance(double seconds) { local_ = local_.AddSeconds(seconds); }

private:
    LocalDateTime local_;
    int offsetMinutes_;
};

}  // namespace engine
