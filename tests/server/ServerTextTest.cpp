// The server's strict number readers at the edges of their range: a number that does not fit is
// malformed (never wrapped), and every amount the server writes reads back; the log's masking of
// secret query values.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "server/core/Redactor.h"
#include "server/core/Text.h"

namespace {

using agente::server::Text;

// ParseInt yields no value for text it refuses, so comparing optionals covers both outcomes.
// Counting digits would not be enough: 9999999999999999999 has 19 digits, as INT64_MAX does, yet
// does not fit. Leading zeros are accepted, a plus sign is not.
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
    // The largest amount here is written with 15 whole digits, 999999999999999.99; one hundredth
    // more needs the 16 refused below.
    for (int64_t cents : {int64_t(0), int64_t(5), int64_t(250), int64_t(9223372036850800),
                          int64_t(99999999999999999)}) {
        SCOPED_TRACE(cents);
        EXPECT_EQ(Text::ParseHundredths(Text::FormatHundredths(cents)), cents);
    }
    EXPECT_EQ(Text::ParseHundredths("1000000000000000"), std::nullopt);  // 16 whole digits
    // A third decimal is refused, not rounded.
    EXPECT_EQ(Text::ParseHundredths("2.505"), std::nullopt);
}

}  // namespace

// Names are matched after percent-decoding and regardless of case, so auth%5Ftoken counts as
// auth_token, while the output keeps the name as it was sent. The harmless tokens parameter shows
// that merely containing "token" does not get a value masked.
TEST(ServerText, TheLogMasksEverySecretQueryValueAsTheFormReaderNamesIt) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"/api/alterar_password.php?password_atual=SECRET5&x=1",
         "/api/alterar_password.php?password_atual=[REDACTED]&x=1"},
        {"/x?password%20=a&Nova_Password=b", "/x?password%20=[REDACTED]&Nova_Password=[REDACTED]"},
        {"/x?auth%5Ftoken=t&saved_password=s",
         "/x?auth%5Ftoken=[REDACTED]&saved_password=[REDACTED]"},
        {"/x?tokens=3&id=1", "/x?tokens=3&id=1"},
        {"/x", "/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(agente::server::Redactor::MaskTarget(c.in), c.out) << c.in;
}
