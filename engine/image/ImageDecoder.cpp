// stb_image behind the engine's picture type.
#include "engine/render/ImageDecoder.h"

#include <stb_image.h>

#include <cstring>
#include <limits>

namespace engine {
namespace {

Result<std::shared_ptr<const Picture>> Wrap(stbi_uc* pixels, int w, int h, std::string name) {
    using R = Result<std::shared_ptr<const Picture>>;
    if (!pixels) {
        const char* why = stbi_failure_reason();
        return R::Fail("cannot decode " + name + ": " + (why ? why : "unknown format"));
    }
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    std::memcpy(rgba.data(), pixels, rgba.size());
    stbi_image_free(pixels);
    return R::Ok(Picture::FromRgba(std::move(name), w, h, std::move(rgba)));
}

}  // namespace

Result<std::shared_ptr<const Picture>> ImageDecoder::Decode(std::span<const uint8_t> bytes,
                                                            std::string name) {
    if (bytes.empty() || bytes.size() > size_t(std::numeric_limits<int>::max()))
        return Result<std::shared_ptr<const Picture>>::Fail("cannot decode " + name +
                                                            ": no picture data");
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    return Wrap(pixels, w, h, std::move(name));
}

Result<std::shared_ptr<const Picture>> ImageDecoder::DecodeFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    return Wrap(pixels, w, h, path);
}

}  // namespace engine
