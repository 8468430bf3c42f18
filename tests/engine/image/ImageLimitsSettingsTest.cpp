// The picture caps read from the settings: a whole number in range sets a cap; anything else,
// a negative number above all (which would wrap round to no cap), keeps the default.
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/image/ImageDecoder.h"

namespace {

TEST(ImageLimitsSettings, OnlyAWholeNumberInRangeChangesACap) {
    const engine::ImageLimits defaults;
    struct Case {
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {"20000", true},  {"-1", false}, {"99999999999999999999999", false},
        {"12abc", false}, {" 5", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::Settings settings;
        engine::ImageDecoder::DeclareSettings(settings);
        ASSERT_TRUE(settings.Set("image_max_bytes", c.text));
        ASSERT_TRUE(settings.Set("image_max_pixels", c.text));
        engine::ImageLimits limits = engine::ImageDecoder::LimitsFromSettings(settings);
        EXPECT_EQ(limits.maxBytes, c.taken ? 20000u : defaults.maxBytes);
        EXPECT_EQ(limits.maxPixels, c.taken ? 20000 : defaults.maxPixels);
    }
}

}  // namespace
