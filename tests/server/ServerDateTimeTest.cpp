// Wall-clock texts read back into instants in zones that change their clocks: every time of two
// years, ten minutes apart, reads as the instant it was written from (as the C library's mktime
// reads it), a time that a clock change repeats as one of its two instants, and adding seconds
// steps over a change as the clock does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "server/core/DateTime.h"

namespace agente::server::test {
namespace {

// The process's zone for one test, given back after it.
class LocalZone {
public:
    explicit LocalZone(const char* zone) {
        if (const char* tz = std::getenv("TZ")) before_ = tz;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalZone() {
        if (before_)
            setenv("TZ", before_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> before_;
};

TEST(ServerDateTime, LocalTextsReadBackAsTheirInstantsAcrossClockChanges) {
    for (const char* zone : {"Europe/Lisbon", "America/New_York", "America/Sao_Paulo", "UTC"}) {
        SCOPED_TRACE(zone);
        LocalZone local(zone);
        const std::time_t from = 1767225600 - 400 * 86400;  // 2025-11-27 UTC
        int repeated = 0, mismatches = 0;
        for (std::time_t t = from; t < from + 730 * 86400; t += 600) {
            const std::string text = DateTime::Format(t);
            std::optional<std::time_t> read = DateTime::Parse(text);
            ASSERT_TRUE(read) << text;
            if (DateTime::Format(t - 3600) == text || DateTime::Format(t + 3600) == text) {
                ++repeated;
                EXPECT_EQ(DateTime::Format(*read), text);
                continue;
            }
            std::tm tm{};
            localtime_r(&t, &tm);
            tm.tm_isdst = -1;
            if (*read != t || std::mktime(&tm) != t) {
                if (++mismatches <= 3) ADD_FAILURE() << text << " read as " << *read;
            }
        }
        EXPECT_EQ(mismatches, 0);
        // Lisbon and New York repeat an hour each autumn; São Paulo and UTC keep their clocks.
        EXPECT_EQ(repeated > 0,
                  std::string(zone) == "Europe/Lisbon" || std::string(zone) == "America/New_York");
    }
}

TEST(ServerDateTime, AddingSecondsStepsOverAClockChange) {
    LocalZone local("Europe/Lisbon");
    struct Case {
        const char* text;
        long long seconds;
        const char* expected;
    };
    const Case cases[] = {
        // Spring: 01:00 becomes 02:00, so an hour after half past midnight is half past two.
        {"2027-03-28 00:30:00", 3600, "2027-03-28 02:30:00"},
        {"2027-03-28 02:30:00", -3600, "2027-03-28 00:30:00"},
        {"2027-03-27 12:00:00", 86400, "2027-03-28 13:00:00"},
        // Autumn: 02:00 becomes 01:00 again.
        {"2027-10-31 00:30:00", 7200, "2027-10-31 01:30:00"},
        {"2027-10-30 12:00:00", 86400, "2027-10-31 11:00:00"},
        {"2027-02-28 23:59:59", 1, "2027-03-01 00:00:00"},
        {"2028-02-28 23:59:59", 1, "2028-02-29 00:00:00"},
        {"não é uma data", 60, "não é uma data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTime::AddSeconds(c.text, c.seconds), c.expected) << c.text;
}

}  // namespace
}  // namespace agente::server::test
