// Texture upload and release.
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/image/ImageDecoder.h"

namespace engine {

// Makes a GL texture for each picture once and keeps it under the picture's id. Get uploads on the
// first request and stores the outcome, failures included, so a picture that gave 0 is not tried
// again while its entry lasts. Entries hold weak pointers and do not keep pictures alive; Collect
// frees what has expired, and the destructor deletes the rest.
TextureCache::~TextureCache() {
    for (auto& [id, e] : entries_)
        if (e.texture) glDeleteTextures(1, &e.texture);
}

GLuint TextureCache::Upload(int width, int height, const uint8_t* rgba) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The minifying filter reads the smaller levels, and without them the texture would be
    // incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

GLuint TextureCache::Get(const std::shared_ptr<const Picture>& picture) {
    if (!picture) return 0;
    auto it = entries_.find(picture->id);
    if (it != entries_.end()) return it->second.texture;
    Entry e{picture, 0};
    // GL reads width × height × 4 bytes, so a 2 × 2 picture needs at least 16. A shorter buffer is
    // not uploaded, and the file is tried instead.
    if (!picture->rgba.empty() && !picture->Empty() &&
        picture->rgba.size() >= size_t(picture->width) * size_t(picture->height) * 4) {
        e.texture = Upload(picture->width, picture->height, picture->rgba.data());
    } else if (!picture->path.empty()) {
        auto decoded = ImageDecoder::DecodeFile(picture->path);
        if (decoded)
            e.texture = Upload((*decoded)->width, (*decoded)->height, (*decoded)->rgba.data());
        else
            Log::Warning("[TextureCache] " + decoded.message);
    } else {
        Log::Warning("[TextureCache] picture '" + picture->name + "' has no pixels");
    }
    entries_.emplace(picture->id, e);
    return e.texture;
}

size_t TextureCache::Collect() {
    size_t freed = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.picture.expired()) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
            // Entries that never got a texture are counted too.
            ++freed;
        } else {
            ++it;
        }
    }
    return freed;
}

}  // namespace engine
