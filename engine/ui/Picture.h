// A picture a widget shows: decoded RGBA pixels, or a file the renderer loads, with its size in
// pixels. Each picture has an id the renderer keys its textures by.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width × height × 4 bytes, rows top first; empty for a file
    std::string path;           // a file the renderer decodes, when there are no pixels
    uint64_t id = NextId();

    bool Empty() const { return width <= 0 || height <= 0; }

    static std::shared_ptr<const Picture> FromRgba(std::string name, int width, int height,
                                                   std::vector<uint8_t> rgba);
    // A picture of one colour (placeholders, tests).
    static std::shared_ptr<const Picture> Solid(std::string name, int width, int height, uint8_t r,
                                                uint8_t g, uint8_t b, uint8_t a = 255);
    static uint64_t NextId();
};

}  // namespace engine
