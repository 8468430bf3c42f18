// The round-trip stamp, written and read by a plain scanner.
#include "engine/util/IsoStamp.h"

#include <cstdio>

#include "engine/core/LocalDateTime.h"
#include "engine/core/WallClock.h"
#include "engine/util/DateParse.h"

namespace engine {
namespace {

// Reads exactly `count` digits and moves `pos` past them. On failure `pos` rests on the offending
// character and `out` holds a partial number, so callers give up at once.
bool Digits(std::string_view text, size_t& pos, int count, int& out) {
    out = 0;
    for (int k = 0; k < count; ++k, ++pos) {
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
        out = out * 10 + (text[pos] - '0');
    }
    return true;
}

// Leaves `pos` alone when the character differs, which lets the parser use it to test for optional
// parts such as the fraction and the Z.
bool Take(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::string FormatIsoUtc(int64_t utcMillis) {
    LocalDateTime t = LocalDateTime::FromMillis(utcMillis);
    char buf[48];
    // Three millisecond digits and four fixed zeros make the seven of the fraction: 5 ms is
    // written ".0050000".
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d0000Z", t.year, t.month,
                  t.day, t.hour, t.minute, t.second, t.millisecond);
    return buf;
}

std::string IsoUtcNow(const WallClock& clock) {
    return FormatIsoUtc(clock.UtcMillis());
}

std::optional<int64_t> ParseIsoUtc(std::string_view text) {
    std::optional<IsoInstant> instant = ParseIsoInstant(text);
    if (!instant) return std::nullopt;
    return instant->utcMillis;
}

std::optional<IsoInstant> ParseIsoInstant(std::string_view text) {
    size_t pos = 0;
    LocalDateTime t;
    // The || chain stops at the first part that fails, and each part starts where the one before
    // it left `pos`.
    if (!Digits(text, pos, 4, t.year) || !Take(text, pos, '-') || !Digits(text, pos, 2, t.month) ||
        !Take(text, pos, '-') || !Digits(text, pos, 2, t.day) || !Take(text, pos, 'T') ||
        !Digits(text, pos, 2, t.hour) || !Take(text, pos, ':') || !Digits(text, pos, 2, t.minute) ||
        !Take(text, pos, ':') || !Digits(text, pos, 2, t.second))
        return std::nullopt;
    if (Take(text, pos, '.')) {
        int digits = 0, ms = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Later digits are counted but not added, so ".1239999" gives 123 ms, cut and not
            // rounded.
            if (digits < 3) ms = ms * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0 || digits > 7) return std::nullopt;
        // Scales a short fraction up to milliseconds: ".5" becomes 500 and ".25" becomes 250.
        for (int d = digits; d < 3; ++d) ms *= 10;
        t.millisecond = ms;
    }
    if (!IsValidLocalDateTime(t)) return std::nullopt;

    int64_t offsetMinutes = 0;
    if (!Take(text, pos, 'Z')) {
        if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) return std::nullopt;
        int sign = text[pos++] == '-' ? -1 : 1, hours = 0, minutes = 0;
        if (!Digits(text, pos, 2, hours) || !Take(text, pos, ':') ||
            !Digits(text, pos, 2, minutes) || hours > 14 || minutes > 59)
            return std::nullopt;
        // The sign covers hours and minutes alike: "-01:30" is -90.
        offsetMinutes = sign * (hours * 60 + minutes);
    }
    if (pos != text.size()) return std::nullopt;
    // The offset is subtracted to reach UTC: 12:00 at "+02:00" is 10:00 UTC, with 120 kept as the
    // offset.
    return IsoInstant{t.ToMillis() - offsetMinutes * 60000, int(offsetMinutes)};
}

}  // namespace engine
