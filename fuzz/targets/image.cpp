// Fuzz target: picture decoding as the picture cache does it, with caps small enough that the
// fuzzer explores headers rather than memory. A picture that decodes has the size it claims.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/image/ImageDecoder.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ImageLimits limits;
    limits.maxBytes = 1u << 20;
    limits.maxPixels = 512 * 512;
    auto picture =
        engine::ImageDecoder::Decode(std::span<const uint8_t>(data, size), "fuzz", limits);
    if (!picture) {
        FUZZ_CHECK(!picture.message.empty());
        return 0;
    }
    const engine::Picture& p = **picture;
    FUZZ_CHECK(!p.Empty());
    FUZZ_CHECK(int64_t(p.width) * p.height <= limits.maxPixels);
    FUZZ_CHECK(p.rgba.size() == size_t(p.width) * size_t(p.height) * 4);
    return 0;
}
