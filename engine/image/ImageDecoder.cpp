// stb_image behind the engine's picture type, with the caps read before decoding.
#include "engine/image/ImageDecoder.h"

#include <stb_image.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <type_traits>

#include "engine/core/Settings.h"

namespace engine {
namespace {

using R = Result<std::shared_ptr<const Picture>>;

// Runs encoded bytes or a file through stb_image and hands back either an RGBA Picture or a
// failure text naming the picture. Capped input is tested by byte count, then by header
// dimensions, and only then decoded, so an oversized picture costs no pixel buffer. The caps come
// from two text settings whose defaults are those of ImageLimits. Memory and file decoding both
// end in Wrap, which turns stb_image's answer into a Result.
constexpr const char* kMaxBytesSetting = "image_max_bytes";
constexpr const char* kMaxPixelsSetting = "image_max_pixels";

// Takes over the buffer stb_image allocated: the pixels are copied for the Picture and the buffer
// is released here, so callers must not free it. A null buffer means decoding failed.
R Wrap(stbi_uc* pixels, int w, int h, std::string name) {
    if (!pixels) {
        const char* why = stbi_failure_reason();
        return R::Fail("cannot decode " + name + ": " + (why ? why : "unknown format"));
    }
    // A header can claim no width or height at all: that is no picture to show.
    if (w <= 0 || h <= 0) {
        stbi_image_free(pixels);
        return R::Fail("cannot decode " + name + ": the picture has no pixels");
    }
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    std::memcpy(rgba.data(), pixels, rgba.size());
    stbi_image_free(pixels);
    return R::Ok(Picture::FromRgba(std::move(name), w, h, std::move(rgba)));
}

}  // namespace

void ImageDecoder::DeclareSettings(Settings& settings) {
    ImageLimits d;
    settings.Declare(kMaxBytesSetting, std::to_string(d.maxBytes),
                     "Largest downloaded picture in bytes; a larger one is refused");
    settings.Declare(kMaxPixelsSetting, std::to_string(d.maxPixels),
                     "Most pixels (width times height) a downloaded picture may have; "
                     "its header is read first, so a larger one is never decoded");
}

ImageLimits ImageDecoder::LimitsFromSettings(Settings& settings) {
    DeclareSettings(settings);
    ImageLimits limits;
    std::string bytes = settings.Get(kMaxBytesSetting);
    std::string pixels = settings.Get(kMaxPixelsSetting);
    // A cap that is not a whole number in range (a sign, other text, too many digits) keeps the
    // default: "-1" must not wrap round to no cap at all.
    auto whole = [](const std::string& text, auto& out) {
        std::remove_reference_t<decltype(out)> v{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars stops at the first character it cannot use, so "12abc" parses as 12 but end
        // falls short and the default stays. The sign test matters for the signed maxPixels, where
        // -1 would parse.
        if (!text.empty() && text[0] != '-' && ec == std::errc() &&
            end == text.data() + text.size())
            out = v;
    };
    whole(bytes, limits.maxBytes);
    whole(pixels, limits.maxPixels);
    return limits;
}

R ImageDecoder::Decode(std::span<const uint8_t> bytes, std::string name) {
    if (bytes.empty() || bytes.size() > size_t(std::numeric_limits<int>::max()))
        return R::Fail("cannot decode " + name + ": no picture data");
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, matching the size Wrap copies; n receives
    // the file's own channel count and goes unused.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    return Wrap(pixels, w, h, std::move(name));
}

R ImageDecoder::Decode(std::span<const uint8_t> bytes, std::string name,
                       const ImageLimits& limits) {
    if (bytes.size() > limits.maxBytes)
        return R::Fail("cannot decode " + name + ": " + std::to_string(bytes.size()) +
                       " bytes, more than the " + std::to_string(limits.maxBytes) + " allowed");
    if (bytes.empty() || bytes.size() > size_t(std::numeric_limits<int>::max()))
        return R::Fail("cannot decode " + name + ": no picture data");
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n)) {
        const char* why = stbi_failure_reason();
        return R::Fail("cannot decode " + name + ": " + (why ? why : "unknown format"));
    }
    // Multiplied in 64 bits, since the product of two ints can overflow int. Under the default cap
    // of 16,777,216, 4096x4096 passes and 5000x4000 (20,000,000) is refused.
    if (int64_t(w) * int64_t(h) > limits.maxPixels)
        return R::Fail("cannot decode " + name + ": " + std::to_string(w) + "x" +
                       std::to_string(h) + " pixels, more than the " +
                       std::to_string(limits.maxPixels) + " allowed");
    return Decode(bytes, std::move(name));
}

// Applies no caps, and uses the path as the picture's name.
R ImageDecoder::DecodeFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    return Wrap(pixels, w, h, path);
}

}  // namespace engine
