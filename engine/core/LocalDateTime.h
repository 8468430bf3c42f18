// A civil date and time without a time zone (the device's local wall clock), to the millisecond.
#pragma once
#include <compare>
#include <cstdint>
#include <string>

namespace engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;

    // Milliseconds since 1970-01-01 00:00:00 of the same calendar (no zone involved): a total
    // order, and differences between two values are real durations.
    int64_t ToMillis() const;
    static LocalDateTime FromMillis(int64_t millis);
    double SecondsUntil(const LocalDateTime& later) const {
        return double(later.ToMillis() - ToMillis()) / 1000.0;
    }
    LocalDateTime AddSeconds(double seconds) const {
        return FromMillis(ToMillis() + int64_t(seconds * 1000.0));
    }
    bool SameDay(const LocalDateTime& o) const {
        return year == o.year && month == o.month && day == o.day;
    }
    // "yyyy-MM-dd HH:mm:ss"
    std::string Format() const;

    friend auto operator<=>(const LocalDateTime& a, const LocalDateTime& b) {
        return a.ToMillis() <=> b.ToMillis();
    }
    friend bool operator==(const LocalDateTime& a, const LocalDateTime& b) {
        return a.ToMillis() == b.ToMillis();
    }
};

// Days since 1970-01-01 for a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);
int DaysInMonth(int year, int month);

}  // namespace engine
