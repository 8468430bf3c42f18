// Wall-clock date texts in local time.
#include "server/core/DateTime.h"

#include <cstdio>

namespace agente::server {

namespace {
bool Digits(std::string_view s, size_t from, size_t n, int& out) {
    out = 0;
    for (size_t i = from; i < from + n; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// Days from 1970-01-01 to a day of the (proleptic) Gregorian calendar.
long long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The local zone's offset east of UTC at an instant, in seconds.
long OffsetAt(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_gmtoff;
}
}  // namespace

std::string DateTime::ForPlayers(std::string_view text) {
    std::optional<std::time_t> t = Parse(text);
    if (!t) return std::string(text);
    std::tm tm{};
    localtime_r(&*t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
    return buf;
}

std::string DateTime::Format(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string DateTime::IsoWithOffset(long long unixMillis) {
    long long ms = ((unixMillis % 1000) + 1000) % 1000;
    std::time_t t = static_cast<std::time_t>((unixMillis - ms) / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    long offset = tm.tm_gmtoff / 60;
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03lld%c%02ld:%02ld",
                  tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  ms, sign, offset / 60, offset % 60);
    return buf;
}

std::string DateTime::HttpDate(std::time_t t) {
    // Fixed English names: the header's format, whatever the process's locale says.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday],
                  tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                  tm.tm_sec);
    return buf;
}

std::optional<std::time_t> DateTime::Parse(std::string_view s) {
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' ||
        s[16] != ':')
        return std::nullopt;
    int y, mo, d, h, mi, se;
    if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, mo) || !Digits(s, 8, 2, d) ||
        !Digits(s, 11, 2, h) || !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, se))
        return std::nullopt;
    if (!IsValidDate(y, mo, d) || h > 23 || mi > 59 || se > 59) return std::nullopt;
    // The wall clock's fields as if they were UTC, less the zone's offset at that instant (asked
    // twice, so that a time just past a change of offset gets the offset it is under). Not
    // mktime: it reads the zone's file again on every call, under the C library's one lock for
    // time zones, which every route worker met several times a request. A time that a clock
    // change skips or repeats reads as one of the instants next to it.
    const auto wall =
        static_cast<std::time_t>(DaysFromCivil(y, mo, d) * 86400LL + h * 3600LL + mi * 60LL + se);
    const std::time_t guess = wall - OffsetAt(wall);
    return wall - OffsetAt(guess);
}

std::string DateTime::DayOf(std::string_view text) {
    return std::string(text.substr(0, 10));
}

std::string DateTime::AddSeconds(std::string_view text, long long seconds) {
    auto t = Parse(text);
    if (!t) return std::string(text);
    // The sum is made on time_t, so it counts elapsed seconds: across a daylight saving change,
    // adding 86400 does not land on the same wall-clock hour.
    return Format(*t + static_cast<std::time_t>(seconds));
}

bool DateTime::IsValidDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int max = days[month - 1];
    // 2000 is a leap year through the 400 rule, 1900 is not, and 2024 is through the 4 rule.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && leap) max = 29;
    return day <= max;
}

std::optional<CalendarDate> DateTime::ParseDate(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    CalendarDate d;
    if (!Digits(s, 0, 4, d.year) || !Digits(s, 5, 2, d.month) || !Digits(s, 8, 2, d.day))
        return std::nullopt;
    if (!IsValidDate(d.year, d.month, d.day)) return std::nullopt;
    return d;
}

CalendarDate DateTime::DateOf(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

int DateTime::AgeOn(const CalendarDate& birth, const CalendarDate& on) {
    int age = on.year - birth.year;
    // Born 2000-05-20, on 2018-05-19: 18, less one, is 17. Someone born on 29 February turns a
    // year older on 1 March in common years.
    if (on.month < birth.month || (on.month == birth.month && on.day < birth.day)) --age;
    return age;
}

}  // namespace agente::server
