// A small RGB picture written as PNG.
#include "server/domain/PngImage.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace agente::server {

namespace {
// Holds a picture as rows of three-byte pixels, changed by Set and Blend, and turns it into PNG
// bytes in Encode. Encode puts a filter byte before each row, compresses the rows with zlib and
// wraps the parts with Chunk. Put32 writes numbers high byte first, as PNG requires. Drawing
// outside the picture is ignored, so callers need not clip their shapes.
void Put32(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// The length counts the data alone, while the checksum covers type and data; `start` is therefore
// taken after the length is written. `type` must have four characters.
void Chunk(std::vector<unsigned char>& out, const char* type,
           const std::vector<unsigned char>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<uint32_t>(crc));
}
}  // namespace

// Zero bytes make every pixel black until drawn.
PngImage::PngImage(int width, int height)
    : width_(width), height_(height), rgb_(static_cast<size_t>(width * height * 3), 0) {}

void PngImage::Set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Rows follow one another without padding: at width 10, pixel (2, 1) starts at (1 * 10 + 2) *
    // 3 = 36.
    size_t i = static_cast<size_t>((y * width_ + x) * 3);
    rgb_[i] = r;
    rgb_[i + 1] = g;
    rgb_[i + 2] = b;
}

void PngImage::Blend(int x, int y, uint8_t r, uint8_t g, uint8_t b, double alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Keeps the mix between the two colours, so the result fits in a byte.
    alpha = std::clamp(alpha, 0.0, 1.0);
    size_t i = static_cast<size_t>((y * width_ + x) * 3);
    auto mix = [alpha](uint8_t under, uint8_t over) {
        // Adding 0.5 rounds to nearest: 0 under 255 at alpha 0.5 gives 127.5 + 0.5 = 128.
        return static_cast<uint8_t>(under + (over - under) * alpha + 0.5);
    };
    rgb_[i] = mix(rgb_[i], r);
    rgb_[i + 1] = mix(rgb_[i + 1], g);
    rgb_[i + 2] = mix(rgb_[i + 2], b);
}

std::vector<unsigned char> PngImage::Encode() const {
    std::vector<unsigned char> raw;
    // One extra byte per row for the filter: a 10 by 4 picture needs 4 * 31 = 124 bytes.
    raw.reserve(static_cast<size_t>(height_ * (width_ * 3 + 1)));
    for (int y = 0; y < height_; ++y) {
        raw.push_back(0);  // no filter
        auto row = rgb_.begin() + static_cast<long>(y * width_ * 3);
        raw.insert(raw.end(), row, row + width_ * 3);
    }
    // compressBound gives the worst case; compress2 then puts the real size in `packedSize`, and
    // the resize drops the unused tail.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    Put32(header, static_cast<uint32_t>(width_));
    Put32(header, static_cast<uint32_t>(height_));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    // The order is fixed by the format: IHDR first, IEND last and empty.
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace agente::server
