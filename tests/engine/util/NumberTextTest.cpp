// Numbers as text: the Portuguese two-decimal display and the permissive invariant reading.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/util/NumberFormat.h"
#include "engine/util/NumberParse.h"

using namespace engine;

TEST(NumberFormat, DoubleWithDecimalComma) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {2.5, 2, "2,50"},
        {0, 2, "0,00"},
        {3.5, 2, "3,50"},
        {1500, 2, "1500,00"},  // no thousands grouping
        {2.675, 2, "2,68"},    // 2.67499999... in binary, 2.675 in its significant digits
        {0.125, 2, "0,13"},    // halves away from zero
        {-1.5, 2, "-1,50"},
        {-0.001, 2, "0,00"},      // no sign on a value that shows as zero
        {999.995, 2, "1000,00"},  // the carry adds a digit
        {0.005, 2, "0,01"},
        {0.0004, 2, "0,00"},
        {2.5, 0, "3"},
        {12.3456, 1, "12,3"},
        {1234567.891, 3, "1234567,891"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDecimalPt(c.value, c.decimals), c.expected) << c.value;
}

TEST(NumberFormat, FloatUsesItsSevenSignificantDigits) {
    struct Case {
        float value;
        const char* expected;
    } cases[] = {
        {2.5f, "2,50"},
        {2.5f * 3, "7,50"},
        {2.5f * 1000, "2500,00"},
        {0.1f * 3, "0,30"},
        {2.675f, "2,68"},  // 2.6749999523 as a float
        {3.5f, "3,50"},
        {16777216.0f, "16777220,00"},  // beyond seven digits the rest reads as zeros
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDecimalPt(c.value, 2), c.expected) << c.value;
}

TEST(NumberFormat, NotANumberAndInfinities) {
    EXPECT_EQ(FormatDecimalPt(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
    EXPECT_EQ(FormatDecimalPt(std::numeric_limits<float>::infinity(), 2), "∞");
    EXPECT_EQ(FormatDecimalPt(-std::numeric_limits<double>::infinity(), 2), "-∞");
}

TEST(NumberParse, PermissiveInvariantNumbers) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"3.5", 3.5},        {" 3.5 ", 3.5}, {"\t7\r\n", 7},
        {"2,50", 250},  // the comma separates thousands
        {"1,234.5", 1234.5}, {"1,,2", 12},   {"5,", 5},
        {"+4", 4},           {"-4", -4},     {"1.5e3", 1500},
        {"2E-2", 0.02},      {"1e+2", 100},  {"-1,000.25E1", -10002.5},
        {".5", 0.5},         {"5.", 5},      {"0", 0},
        {"007", 7},          {"1e-400", 0},  // too small for a double: zero
    };
    for (const auto& c : cases) {
        auto parsed = ParseInvariantNumber(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(NumberParse, TextThatIsNotANumber) {
    const char* cases[] = {
        "",    "   ", "abc", "2.5€", "€2.5",  ",5",   "-,5", "1.2,3", "1.2.3", "e5", "1e",    "1e+",
        "- 5", "--5", "5-",  "(5)",  "1 000", "0x10", "nan", "inf",   ".",     "+",  "1e999",
    };
    for (const char* text : cases) EXPECT_FALSE(ParseInvariantNumber(text).has_value()) << text;
}
