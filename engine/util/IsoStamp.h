// UTC instants in the ISO 8601 round-trip form, "2026-06-01T11:00:00.0000000Z": the time stamps
// the game keeps on the device (the pending result's last stamp, for example).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Milliseconds since the Unix epoch, written with seven fractional digits and the suffix Z.
std::string FormatIsoUtc(int64_t utcMillis);
class WallClock;

// The current UTC time of `clock`.
std::string IsoUtcNow(const WallClock& clock);

// Reads yyyy-MM-ddTHH:mm:ss, an optional fraction of one to seven digits, then "Z" or an offset
// "+hh:mm"/"-hh:mm" (converted to UTC). Digits below the millisecond are dropped. A stamp without
// a zone, with an impossible date or time, or with anything around it is unreadable.
std::optional<int64_t> ParseIsoUtc(std::string_view text);

// The same reading, keeping the zone the stamp was written in: its UTC instant and its offset in
// minutes east of UTC (0 for "Z").
struct IsoInstant {
    int64_t utcMillis = 0;
    int offsetMinutes = 0;
};
std::optional<IsoInstant> ParseIsoInstant(std::string_view text);

}  // namespace engine
