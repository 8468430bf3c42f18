// The server's strict number readers at the edges of their range: a number that does not fit is
// malformed (never wrapped), and every amount the server writes reads back.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "server/core/Text.h"

namespace {

using agente::server::Text;

TEST(ServerText, WholeNumbersOutsideTheSigned64BitRangeAreMalformed) {
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    };
    const Case cases[] = {
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"9999999999999999999", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"0000000000000000007", 7},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {"+5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text::ParseInt(c.text), c.value);
    }
}

TEST(ServerText, EveryAmountWrittenReadsBack) {
    for (int64_t cents : {int64_t(0), int64_t(5), int64_t(250), int64_t(9223372036850800),
                          int64_t(99999999999999999)}) {
        SCOPED_TRACE(cents);
        EXPECT_EQ(Text::ParseHundredths(Text::FormatHundredths(cents)), cents);
    }
    EXPECT_EQ(Text::ParseHundredths("1000000000000000"), std::nullopt);  // 16 whole digits
    EXPECT_EQ(Text::ParseHundredths("2.505"), std::nullopt);
}

}  // namespace
