// Pictures for the missions' tests: PNG bytes made on the spot, and a component that owns the
// picture routines a test starts (destroying it abandons them, as leaving a scene does).
#pragma once
#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace missionstest {

// A w × h PNG of one colour.
inline std::string Png(int w, int h, uint8_t r = 200, uint8_t g = 40, uint8_t b = 40) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

class Requester : public engine::Component {};

inline Requester* MakeRequester(engine::World& world, const char* name = "Requester") {
    return world.CreateObject(name)->AddComponent<Requester>();
}

}  // namespace missionstest
