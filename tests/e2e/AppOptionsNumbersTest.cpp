// The program's numeric options: a number beyond what the option holds is refused with the
// option's message, never wrapped into another value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace {

// Each row feeds one option and its value to the parser and says whether it must pass. 2147483648
// is one more than a signed 32-bit int holds, 4294967296 would wrap to 0 in 32 bits, and the
// twenty-digit values overflow 64 bits too. 32x600 is well formed and fits an int, yet is refused
// for its size.
TEST(AppOptionsNumbers, FramesAndWindowSizesOutOfRangeAreRefused) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    const Case cases[] = {
        {{"--frames", "300"}, true},
        {{"--frames", "2147483648"}, false},
        {{"--frames", "99999999999999999999"}, false},
        {{"--frames", "-1"}, false},
        {{"--frames", "12x"}, false},
        {{"--window", "800x600"}, true},
        {{"--window", "4294967296x600"}, false},
        {{"--window", "800x99999999999999999999"}, false},
        {{"--window", "800x600x"}, false},
        {{"--window", "x600"}, false},
        {{"--window", "32x600"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        auto parsed = agente::AppOptions::Parse(c.args);
        EXPECT_EQ(parsed.ok(), c.ok) << parsed.message;
        if (!c.ok) {
            // rfind with start position 0 can match only at index 0, so this checks that the
            // message begins with the option's own name.
            EXPECT_EQ(parsed.message.rfind(c.args[0] + " precisa de", 0), 0u) << parsed.message;
        }
    }
    // The table checks acceptance alone; these two parses check that the accepted numbers arrive
    // unchanged.
    auto frames = agente::AppOptions::Parse({"--frames", "300"});
    ASSERT_TRUE(frames.ok());
    EXPECT_EQ(frames->frames, 300);
    auto window = agente::AppOptions::Parse({"--window", "800x600"});
    ASSERT_TRUE(window.ok());
    EXPECT_EQ(window->windowWidth, 800);
    EXPECT_EQ(window->windowHeight, 600);
}

}  // namespace
