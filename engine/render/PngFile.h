// Writes RGBA pixels (rows top first) as a PNG file.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Result.h"

namespace engine {

class PngFile {
public:
    static Status Write(const std::string& path, int width, int height, const uint8_t* rgba);
};

}  // namespace engine
