// stb_image_write behind the engine's status.
#include "engine/render/PngFile.h"

#include <stb_image_write.h>

namespace engine {

// Refuses an empty size or null pixels before any file is touched, then writes four bytes per
// pixel from rows packed at width × 4 bytes.
Status PngFile::Write(const std::string& path, int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return Status::Fail("no picture to write to " + path);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4))
        return Status::Fail("cannot write " + path);
    return Status::Ok();
}

}  // namespace engine
