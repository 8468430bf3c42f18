// Wall-clock date texts in the form the client reads ("yyyy-MM-dd HH:mm:ss", local time, no
// zone). Texts of this form sort in time order, so storage compares them as they are.
#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace agente::server {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

class DateTime {
public:
    static std::string Format(std::time_t t);
    // A stored date-time as the game's screens write dates ("02/01/2027 18:00"), for the texts a
    // player reads; a text that does not read as a date comes back as it is.
    static std::string ForPlayers(std::string_view text);
    // The same instant with its zone, to the millisecond: "2027-01-03T23:20:12.345+01:00" (the
    // server's local time and its offset east of UTC, so a client can read both).
    static std::string IsoWithOffset(long long unixMillis);
    // The HTTP date of the `Date` header, in UTC: "Sun, 03 Jan 2027 22:20:12 GMT".
    static std::string HttpDate(std::time_t t);
    static std::optional<std::time_t> Parse(std::string_view text);
    // The "yyyy-MM-dd" part of a date-time text.
    static std::string DayOf(std::string_view text);
    static std::string AddSeconds(std::string_view text, long long seconds);

    static bool IsValidDate(int year, int month, int day);
    // Exactly "yyyy-MM-dd" naming a real calendar day.
    static std::optional<CalendarDate> ParseDate(std::string_view text);
    static CalendarDate DateOf(std::time_t t);
    // Whole years from birth to `on`, less one when the birthday has not come yet that year.
    static int AgeOn(const CalendarDate& birth, const CalendarDate& on);
};

}  // namespace agente::server
