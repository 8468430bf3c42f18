// Half-to-even rounding and the colour texts built on it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/util/ColorHex.h"
#include "engine/util/Rounding.h"

using namespace engine;

// Checks rounding to the nearest whole number with ties going to the even one, then its use in int
// conversion and in colour text.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        double expected;
    } cases[] = {
        {2.5, 2},    {3.5, 4},       {-2.5, -2},
        {-3.5, -4},  {0.5, 0},       {1.5, 2},
        {2.4999, 2}, {2.5000001, 3}, {-0.4, 0},
        {7, 7},      {1e300, 1e300}, {4503599627370497.0, 4503599627370497.0},  // already whole
    };
    // Equality treats -0.0 and 0.0 as the same, so the row for -0.4 does not fix the sign of the
    // zero.
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(Rounding, ToIntStaysInRange) {
    // Both ties land on 30000, the even neighbour: one goes up, the other down.
    EXPECT_EQ(RoundToIntHalfEven(29999.5), 30000);
    EXPECT_EQ(RoundToIntHalfEven(30000.5), 30000);
    // Casting NaN or an out-of-range double to int is undefined in C++, so these inputs need
    // results of their own: 0 for NaN and the nearest limit for the rest.
    EXPECT_EQ(RoundToIntHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(RoundToIntHalfEven(3e9), INT_MAX);
    EXPECT_EQ(RoundToIntHalfEven(-3e9), INT_MIN);
    EXPECT_EQ(RoundToIntHalfEven(std::numeric_limits<double>::infinity()), INT_MAX);
}

TEST(ColorHex, ComponentsToUpperCaseHex) {
    struct Case {
        float r, g, b;
        const char* expected;
    } cases[] = {
        {1, 0.83f, 0, "FFD400"},
        {0, 1, 0, "00FF00"},
        {1, 0, 0, "FF0000"},
        {0.3f, 0.85f, 1, "4CD9FF"},    // 0.3f x 255 is exactly 76.5 in single precision: 76
        {0.55f, 0.9f, 1, "8CE6FF"},    // 0.9f x 255 rounds to 229.5f: 230
        {0.5f, 0.5f, 0.5f, "808080"},  // 127.5 -> 128
        {0.01f, 0.02f, 0.03f, "030508"},
        {-1, 2, std::numeric_limits<float>::quiet_NaN(), "00FF00"},  // clamped; NaN as 0
    };
    // Each component is scaled by 255, rounded and written as two digits: 0.83 gives 211.65, then
    // 212, which is D4.
    for (const auto& c : cases) EXPECT_EQ(ColorToHex(c.r, c.g, c.b), c.expected);
}
