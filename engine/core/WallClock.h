// The wall clock: local date-time and UTC. The run's services hold the clock in force, a
// ServerAlignedClock over the device's; tests give theirs a FakeWallClock they move by hand.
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

// The clock in force for a run: the device's clock until the game server's time is known, then
// the server's, in the server's zone (prize dates are its local time, written without a zone):
// the device's UTC clock corrected by the difference measured when the server told its time, so
// a device clock hours off or set to another zone reads the server's time.
class ServerAlignedClock : public WallClock {
public:
    explicit ServerAlignedClock(const WallClock& device) : device_(device) {}
    LocalDateTime LocalNow() const override;
    int64_t UtcMillis() const override { return device_.UtcMillis() + offsetMillis_; }

    // The server's UTC time was `serverUtcMillis` when its answer arrived (now), in a zone
    // `zoneOffsetMinutes` east of UTC.
    void Align(int64_t serverUtcMillis, int zoneOffsetMinutes);
    // A coarser reading of the server's UTC time now, good to `uncertaintyMillis` either way
    // (an answer's Date header), for a server that does not tell its time and zone: the device's
    // zone stays, and the clock is corrected only when it is off by more than the reading can
    // tell (a device in step with the server is left alone rather than moved by up to a second).
    // Ignored once Align has set the server's own time. Returns whether the clock moved.
    bool AlignApproximately(int64_t serverUtcMillis, int64_t uncertaintyMillis);
    // Set by Align (the server's own time and zone).
    bool Aligned() const { return aligned_; }
    // Corrected by AlignApproximately (the device's zone kept).
    bool AlignedApproximately() const { return approximate_; }
    // How far the server's UTC time is ahead of the device's (0 until aligned either way).
    int64_t OffsetMillis() const { return offsetMillis_; }
    int ZoneOffsetMinutes() const { return zoneOffsetMinutes_; }

private:
    const WallClock& device_;
    bool aligned_ = false;
    bool approximate_ = false;
    int64_t offsetMillis_ = 0;
    int zoneOffsetMinutes_ = 0;
};

}  // namespace engine
