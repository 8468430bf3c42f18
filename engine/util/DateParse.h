// The lenient reader of the server's wall-clock date texts ("yyyy-MM-dd HH:mm:ss", no time zone),
// read as the device's local date and time. Unreadable text means no date.
#pragma once
#include <optional>
#include <string_view>

#include "engine/core/LocalDateTime.h"

namespace engine {

// The earliest date-time a record can hold (0001-01-01 00:00:00): what a prize's date reads as
// when its text is empty or unreadable, so it compares as long past.
constexpr LocalDateTime MinLocalDateTime() {
    return LocalDateTime{1, 1, 1, 0, 0, 0, 0};
}

// Accepts, with white space around it:
//   yyyy-MM-dd                      (midnight)
//   yyyy-MM-dd HH:mm[:ss[.fff...]]  (one or more spaces, or the letter T, between date and time)
// with '-' or '/' between the date's parts and one or two digits for every part but the year
// (four digits). Fractions of a second keep their milliseconds. A date or time that does not
// exist (2026-02-30, 24:00), a zone suffix or anything else after it makes the text unreadable.
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text);

// True when every part names a real calendar date and clock time (years 1 to 9999).
bool IsValidLocalDateTime(const LocalDateTime& t);

// The date, or MinLocalDateTime() when the text is empty or unreadable.
LocalDateTime ParseLocalDateTimeOrMin(std::string_view text);

}  // namespace engine
