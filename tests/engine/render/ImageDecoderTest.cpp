// Pictures in and out: PNG written and read back pixel for pixel, the planet's JPEG decoded,
// and bytes that are no picture refused with a reason.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/image/ImageDecoder.h"
#include "engine/render/PngFile.h"

namespace agente::test {
namespace {

// Both tests rest on the decoder's result: ok() says whether a picture may be read, and message
// carries the reason when it may not. The first writes its own PNG, so writer and decoder are
// checked against each other, then decodes a system file; the second gives it bytes in memory and
// a missing path.
TEST(ImageDecoderTest, APngRoundTripsAndTheEarthJpegDecodes) {
    // Alpha 128 and 4 show that colours are not multiplied by alpha on the way: 1, 2, 3 at alpha 4
    // would all come back as 0.
    const std::vector<uint8_t> rgba = {255, 0,   0, 255, 0,  255, 0,  128, 0, 0, 255, 0,
                                       255, 212, 0, 255, 10, 20,  30, 255, 1, 2, 3,   4};
    std::string path = ::testing::TempDir() + "roundtrip.png";
    ASSERT_TRUE(engine::PngFile::Write(path, 3, 2, rgba.data()).ok);
    auto back = engine::ImageDecoder::DecodeFile(path);
    ASSERT_TRUE(back.ok()) << back.message;
    EXPECT_EQ((*back)->width, 3);
    EXPECT_EQ((*back)->height, 2);
    EXPECT_EQ((*back)->rgba, rgba);

    const char* earth = "/usr/share/xplanet/images/earth.jpg";
    // Skipping only here leaves the PNG checks above in force on a machine without the package.
    if (!std::filesystem::exists(earth))
        GTEST_SKIP() << earth << " missing (package xplanet-images)";
    auto planet = engine::ImageDecoder::DecodeFile(earth);
    ASSERT_TRUE(planet.ok()) << planet.message;
    EXPECT_EQ((*planet)->width, 2048);
    EXPECT_EQ((*planet)->height, 1024);
}

TEST(ImageDecoderTest, BytesThatAreNoPictureAreRefused) {
    const std::vector<uint8_t> html = {'<', 'h', 't', 'm', 'l', '>'};
    auto bad = engine::ImageDecoder::Decode(html, "premio.png");
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.message.find("cannot decode premio.png"), std::string::npos) << bad.message;
    EXPECT_FALSE(engine::ImageDecoder::Decode({}, "vazio").ok());
    EXPECT_FALSE(engine::ImageDecoder::DecodeFile("/nonexistent.png").ok());
}

}  // namespace
}  // namespace agente::test
