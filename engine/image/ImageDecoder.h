// PNG and JPEG pictures decoded into RGBA pixels (server pictures, the planet's texture). Headless:
// the picture cache and its tests use it without a window; the renderer uses it for files.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Result.h"
#include "engine/ui/Picture.h"

namespace engine {

// Caps on a downloaded picture, checked before any pixel is decoded.
struct ImageLimits {
    size_t maxBytes = 16u << 20;
    int64_t maxPixels = int64_t(4096) * 4096;
};

class Settings;

class ImageDecoder {
public:
    // Declares "image_max_bytes" and "image_max_pixels" in `settings`; call before a settings
    // file is read.
    static void DeclareSettings(Settings& settings);
    // The caps `settings` give.
    static ImageLimits LimitsFromSettings(Settings& settings);

    // Fails with the decoder's reason when the bytes are no picture it reads.
    static Result<std::shared_ptr<const Picture>> Decode(std::span<const uint8_t> bytes,
                                                         std::string name);
    // As Decode, but refuses more than `limits.maxBytes` bytes, and a picture whose dimensions
    // (read from its header, before decoding) exceed `limits.maxPixels`.
    static Result<std::shared_ptr<const Picture>> Decode(std::span<const uint8_t> bytes,
                                                         std::string name,
                                                         const ImageLimits& limits);
    static Result<std::shared_ptr<const Picture>> DecodeFile(const std::string& path);
};

}  // namespace engine
