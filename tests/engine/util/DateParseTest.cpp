// The lenient reader of the server's local date texts: accepted forms, and texts that mean no date.
#include <gtest/gtest.h>

#include "engine/util/DateParse.h"

using namespace engine;

// Runs tables of texts through the parser and compares what comes back with the expected fields.
// Readable texts must give a filled optional. Unreadable ones must give an empty optional, and the
// minimum date through the variant that has no optional to return. The last test fixes how that
// minimum sorts against real dates, which is what callers comparing dates rely on.
TEST(DateParse, ReadsTheServerFormAndItsLenientVariants) {
    struct Case {
        const char* text;
        LocalDateTime expected;
    } cases[] = {
        {"2026-06-01 12:30:45", {2026, 6, 1, 12, 30, 45}},
        {"  2026-06-01 12:30:45 \t", {2026, 6, 1, 12, 30, 45}},
        {"2026-06-01T12:30:45", {2026, 6, 1, 12, 30, 45}},
        {"2026-06-01   08:00:00", {2026, 6, 1, 8, 0, 0}},
        {"2026-06-01", {2026, 6, 1, 0, 0, 0}},
        {"2026-6-1 9:05", {2026, 6, 1, 9, 5, 0}},
        {"2026/06/01 23:59:59", {2026, 6, 1, 23, 59, 59}},
        {"2026-06-01 12:30:45.5", {2026, 6, 1, 12, 30, 45, 500}},
        {"2026-06-01 12:30:45.123456", {2026, 6, 1, 12, 30, 45, 123}},
        {"2024-02-29 00:00:00", {2024, 2, 29, 0, 0, 0}},
        {"2000-02-29 00:00:00", {2000, 2, 29, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto parsed = ParseLocalDateTime(c.text);
        // Stops at the first row that does not read, since the lines below dereference the
        // optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->Format(), c.expected.Format()) << c.text;
        // Milliseconds are compared apart from the formatted text: ".5" must read as 500, and
        // ".123456" is cut to 123.
        EXPECT_EQ(parsed->millisecond, c.expected.millisecond) << c.text;
    }
}

TEST(DateParse, UnreadableTextIsNoDate) {
    const char* cases[] = {
        "",
        "   ",
        "amanhã",
        "0000-00-00 00:00:00",  // the zero date some databases send
        "2026-02-30 10:00:00",
        "2023-02-29 00:00:00",
        "1900-02-29 00:00:00",
        "2026-13-01 00:00:00",
        "2026-06-00 00:00:00",
        "2026-06-01 24:00:00",
        "2026-06-01 12:60:00",
        "2026-06-01 12:30:60",
        "2026-06-01 12:30:45Z",  // a zone would need a conversion the game never makes
        "2026-06-01 12:30:45+01:00",
        "2026-06-01 12",
        "2026-06-01 12:30:45.",
        "2026-06/01",
        "26-06-01",
        "02026-06-01",
        "2026-06-01x",
        "01/06/2026",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(ParseLocalDateTime(text).has_value()) << text;
        // The same failure must come back as a plain value here, so a caller can compare it
        // without testing an optional.
        EXPECT_EQ(ParseLocalDateTimeOrMin(text), MinLocalDateTime()) << text;
    }
}

TEST(DateParse, TheMinimumComparesAsLongPast) {
    LocalDateTime parsed = ParseLocalDateTimeOrMin("1970-01-01 00:00:00");
    EXPECT_LT(MinLocalDateTime(), parsed);
    // The fallback for unreadable text must sort strictly before a date one second into year 1.
    EXPECT_LT(ParseLocalDateTimeOrMin("not a date"),
              ParseLocalDateTimeOrMin("0001-01-01 00:00:01"));
}
