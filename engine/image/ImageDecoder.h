// PNG and JPEG pictures decoded into RGBA pixels (server pictures, the planet's texture).
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Result.h"
#include "engine/ui/Picture.h"

namespace engine {

class ImageDecoder {
public:
    // Fails with the decoder's reason when the bytes are no picture it reads.
    static Result<std::shared_ptr<const Picture>> Decode(std::span<const uint8_t> bytes,
                                                         std::string name);
    static Result<std::shared_ptr<const Picture>> DecodeFile(const std::string& path);
};

}  // namespace engine
