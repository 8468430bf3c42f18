// The UTC round-trip stamp: its exact form, reading it back, and stamps that do not read.
#include <gtest/gtest.h>

#include "engine/core/WallClock.h"
#include "engine/util/IsoStamp.h"

using namespace engine;

namespace {
// These tests pin the stamp text in both directions: milliseconds written out, the same text
// parsed back, stamps in other zones brought to UTC, malformed ones refused, and the current time
// taken from a clock. Expected values come from Utc, which takes the calendar fields as UTC
// already and counts milliseconds from 1970-01-01, so no zone enters them.
int64_t Utc(LocalDateTime t) {
    return t.ToMillis();
}
}  // namespace

TEST(IsoStamp, WritesSevenFractionalDigitsAndZ) {
    EXPECT_EQ(FormatIsoUtc(0), "1970-01-01T00:00:00.0000000Z");
    EXPECT_EQ(FormatIsoUtc(Utc({2026, 6, 1, 11, 0, 0, 123})), "2026-06-01T11:00:00.1230000Z");
    EXPECT_EQ(FormatIsoUtc(Utc({2024, 2, 29, 23, 59, 59, 999})), "2024-02-29T23:59:59.9990000Z");
    // One millisecond before the epoch must borrow from the second: -1 is second -1 plus 999 ms,
    // so the fraction never turns negative.
    EXPECT_EQ(FormatIsoUtc(-1), "1969-12-31T23:59:59.9990000Z");
}

TEST(IsoStamp, ReadsBackWhatItWrites) {
    for (int64_t millis : {int64_t(0), int64_t(-1), Utc({2026, 6, 1, 11, 0, 0, 5}),
                           Utc({2024, 2, 29, 23, 59, 59, 999}),
                           Utc({9999, 12, 31, 23, 59, 59, 999}), Utc({1, 1, 1, 0, 0, 0, 0})}) {
        auto back = ParseIsoUtc(FormatIsoUtc(millis));
        ASSERT_TRUE(back.has_value()) << FormatIsoUtc(millis);
        EXPECT_EQ(*back, millis);
    }
}

TEST(IsoStamp, ReadsOtherRoundTripForms) {
    struct Case {
        const char* text;
        int64_t expected;
        int offsetMinutes;  // the zone it was written in
    } cases[] = {
        {"2026-06-01T11:00:00Z", Utc({2026, 6, 1, 11, 0, 0}), 0},
        {"2026-06-01T11:00:00.5Z", Utc({2026, 6, 1, 11, 0, 0, 500}), 0},
        {"2026-06-01T11:00:00.1239999Z", Utc({2026, 6, 1, 11, 0, 0, 123}), 0},
        {"2026-06-01T12:00:00.0000000+01:00", Utc({2026, 6, 1, 11, 0, 0}), 60},
        {"2026-06-01T08:30:00-02:30", Utc({2026, 6, 1, 11, 0, 0}), -150},
        {"2026-01-01T00:30:00+01:00", Utc({2025, 12, 31, 23, 30, 0}), 60},
        {"2026-06-01T14:12:00.250+03:12", Utc({2026, 6, 1, 11, 0, 0, 250}), 192},
    };
    // The offset is subtracted to reach UTC: 08:30 at -02:30 is 11:00, and 00:30 at +01:00 falls
    // back into the previous year. Digits past the millisecond are cut, not rounded, so .1239999
    // gives 123.
    for (const auto& c : cases) {
        auto parsed = ParseIsoUtc(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
        auto instant = ParseIsoInstant(c.text);
        ASSERT_TRUE(instant.has_value()) << c.text;
        EXPECT_EQ(instant->utcMillis, c.expected) << c.text;
        // The sign covers hours and minutes alike: -02:30 is -(2 * 60 + 30) = -150, not -90.
        EXPECT_EQ(instant->offsetMinutes, c.offsetMinutes) << c.text;
    }
}

TEST(IsoStamp, UnreadableStamps) {
    const char* cases[] = {
        "",
        "ontem",
        "2026-06-01T11:00:00",  // no zone: which instant it names is unknown
        "2026-06-01 11:00:00Z",
        "2026-06-01T11:00:00.12345678Z",
        "2026-06-01T11:00:00.Z",
        "2026-02-30T00:00:00Z",
        "2026-06-01T24:00:00Z",
        " 2026-06-01T11:00:00Z",
        "2026-06-01T11:00:00Z ",
        "2026-06-01T11:00:00+1:00",
        "2026-06-01T11:00:00+15:00",
        "2026-6-01T11:00:00Z",
    };
    for (const char* text : cases) EXPECT_FALSE(ParseIsoUtc(text).has_value()) << text;
}

TEST(IsoStamp, NowFollowsTheWallClockInForce) {
    // The fake clock holds local time, 60 minutes ahead of UTC, so 12:00 is written as 11:00.
    FakeWallClock clock({2026, 6, 1, 12, 0, 0}, 60);
    EXPECT_EQ(IsoUtcNow(clock), "2026-06-01T11:00:00.0000000Z");
}
