// The one money format and the one date format every screen uses.
#include <gtest/gtest.h>

#include "engine/util/DateText.h"
#include "engine/util/MoneyText.h"

using namespace engine;

// Server text passes through a permissive reading and comes out in one display form, for money and
// for dates. The two differ on bad input: unreadable money yields no value, leaving the caller to
// decide, while an unreadable date is shown as received and a blank one as a dash.
TEST(ScreenFormat, MoneyIsEurosWithADecimalCommaAndTheSignAfterASpace) {
    EXPECT_EQ(FormatEuros(10), "10,00 €");
    EXPECT_EQ(FormatEuros(2.675), "2,68 €");
    struct Case {
        const char* server;
        const char* shown;  // nullptr: nothing to show
    } cases[] = {{"10.00", "10,00 €"}, {" 2.5 ", "2,50 €"}, {"1,500.00", "1500,00 €"},
                 {"", nullptr},        {"  ", nullptr},     {"dez", nullptr}};
    // A comma in the server's text groups thousands, so "1,500.00" is 1500 and not 1.5.
    for (const Case& c : cases) {
        std::optional<std::string> shown = FormatEurosText(c.server);
        if (c.shown)
            EXPECT_EQ(shown.value_or("(none)"), c.shown) << c.server;
        else
            EXPECT_FALSE(shown) << c.server;
    }
}

TEST(ScreenFormat, DatesAreDayMonthYearAndTheTimeToTheMinute) {
    // Seconds are dropped rather than rounded: 18:05:59 stays 18:05.
    EXPECT_EQ(FormatDateTimePt(LocalDateTime{2027, 1, 2, 18, 5, 59, 0}), "02/01/2027 18:05");
    struct Case {
        const char* server;
        const char* shown;
    } cases[] = {{"2027-01-02 18:00:00", "02/01/2027 18:00"},
                 {" 2026-01-02 03:04:05 ", "02/01/2026 03:04"},
                 {"2027-01-02", "02/01/2027 00:00"},
                 {"2026-02-30 10:00:00", "2026-02-30 10:00:00"},  // no such day: as received
                 {"", "-"},
                 {"   ", "-"},
                 {"amanhã", "amanhã"}};
    for (const Case& c : cases) EXPECT_EQ(FormatDateTimeTextPt(c.server), c.shown) << c.server;
}
