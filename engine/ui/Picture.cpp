// Picture construction and ids.
#include "engine/ui/Picture.h"

#include <atomic>

namespace engine {

// Builds pictures from pixel data and numbers them from one atomic counter, so pictures made on
// different threads get different ids, starting at 1.
uint64_t Picture::NextId() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

std::shared_ptr<const Picture> Picture::FromRgba(std::string name, int width, int height,
                                                 std::vector<uint8_t> rgba) {
    auto p = std::make_shared<Picture>();
    p->name = std::move(name);
    // The sizes are widened before multiplying, so large dimensions don't overflow int. On a
    // mismatch the result is still a named picture, but empty and 0 by 0, never null.
    bool fits = width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
    if (fits) {
        p->width = width;
        p->height = height;
        p->rgba = std::move(rgba);
    }
    return p;
}

std::shared_ptr<const Picture> Picture::Solid(std::string name, int width, int height, uint8_t r,
                                              uint8_t g, uint8_t b, uint8_t a) {
    // Checked before the cast below, where a negative size would become a huge one.
    if (width <= 0 || height <= 0) return FromRgba(std::move(name), 0, 0, {});
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return FromRgba(std::move(name), width, height, std::move(px));
}

}  // namespace engine
