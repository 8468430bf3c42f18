// GL textures for the UI's pictures, made on first use (from the picture's pixels, or decoded
// from its file) and freed once the picture itself is gone. Needs the window's GL context.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/ui/Picture.h"

namespace engine {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture's texture; 0 when it cannot be made (logged once per picture).
    GLuint Get(const std::shared_ptr<const Picture>& picture);
    // Frees the textures of pictures nobody holds any more; how many it freed.
    size_t Collect();
    size_t Count() const { return entries_.size(); }

    // Uploads RGBA pixels (rows top first) as a mipmapped, edge-clamped texture.
    static GLuint Upload(int width, int height, const uint8_t* rgba);

private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        GLuint texture = 0;
    };
    std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace engine
