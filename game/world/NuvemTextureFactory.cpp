// Cloud and storm pictures from fractal value noise on the unit sphere.
#include "game/world/NuvemTextureFactory.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/scene/MeshShapes.h"

namespace agente {
namespace {

using engine::Mathf;
using engine::Vector3;

// Maps a lattice point to a repeatable value in [0, 1]. Negative coordinates are fine: the casts
// and products wrap modulo 2^32. Only the low 24 bits are kept, which a float holds exactly, so
// both 0 and 1 can occur.
float Hash(int x, int y, int z) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFFu) / float(0xFFFFFF);
}

// Expects t in [0, 1]. The slope is zero at both ends, so neighbouring noise cells meet without a
// visible crease; 0.25 becomes 0.0625 * 2.5 = 0.156.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// Value noise in [0, 1], continuous in all three coordinates.
float Noise(Vector3 p) {
    // Floor rather than a plain cast, which rounds toward zero: -0.3 must fall in cell -1 with
    // fraction 0.7, or the noise would break at every coordinate plane through the origin.
    int x = int(std::floor(p.x)), y = int(std::floor(p.y)), z = int(std::floor(p.z));
    float fx = Smooth(p.x - float(x)), fy = Smooth(p.y - float(y)), fz = Smooth(p.z - float(z));
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float c00 = lerp(Hash(x, y, z), Hash(x + 1, y, z), fx);
    float c10 = lerp(Hash(x, y + 1, z), Hash(x + 1, y + 1, z), fx);
    float c01 = lerp(Hash(x, y, z + 1), Hash(x + 1, y, z + 1), fx);
    float c11 = lerp(Hash(x, y + 1, z + 1), Hash(x + 1, y + 1, z + 1), fx);
    return lerp(lerp(c00, c10, fy), lerp(c01, c11, fy), fz);
}

// Sums octaves of halving weight and divides by the weights used, which keeps the result in [0,
// 1]: three octaves weigh 0.5 + 0.25 + 0.125 = 0.875. At least one octave is needed, since zero
// would divide 0 by 0.
float Fractal(Vector3 p, int octaves) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise(p) * amplitude;
        total += amplitude;
        // The offset keeps the octaves from sharing a fixed point: with scaling alone, the origin
        // would sample the same lattice value in each octave.
        p = p * 2.03f + Vector3{17.1f, 3.7f, 9.2f};
        amplitude *= 0.5f;
    }
    return sum / total;
}

// Needs a and b to differ. Values outside the range flatten to 0 or 1; with 0.5 and 0.64, a
// density of 0.57 is halfway and gives 0.5.
float SmoothStep(float a, float b, float x) {
    return Smooth(Mathf::Clamp01((x - a) / (b - a)));
}

// The clamp comes before the cast because converting an out-of-range float to an integer is
// undefined. Adding 0.5 rounds to nearest, so 0.5 becomes 128.
uint8_t Byte(float v) {
    return uint8_t(Mathf::Clamp01(v) * 255.0f + 0.5f);
}

// Fills a width × height picture from a function of the direction of each pixel's centre.
template <class Pixel>
std::shared_ptr<const engine::Picture> Desenhar(const char* nome, int width, int height,
                                                Pixel pixel) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        // Rows run from north to south and are sampled at their centres, so no row lies exactly on
        // a pole: with 512 rows the first is at about 89.82 degrees.
        float lat = 90.0f - (float(y) + 0.5f) / float(height) * 180.0f;
        for (int x = 0; x < width; ++x) {
            float lon = -180.0f + (float(x) + 0.5f) / float(width) * 360.0f;
            Vector3 d = engine::MeshShapes::DirectionOf({lat, lon});
            uint8_t* px = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            pixel(d, px);
        }
    }
    return engine::Picture::FromRgba(nome, width, height, std::move(rgba));
}

}  // namespace

std::shared_ptr<const engine::Picture> NuvemTextureFactory::CamadaDeNuvens() {
    // The static local is drawn on the first call, which pays the whole cost; later calls return
    // the same picture.
    static const auto picture =
        Desenhar("nuvens", kLarguraNuvens, kAlturaNuvens, [](Vector3 d, uint8_t* px) {
            // A warped fractal gives streaks and clumps rather than round blobs.
            Vector3 warp{Fractal(d * 1.7f + Vector3{5.2f, 1.3f, 2.8f}, 3),
                         Fractal(d * 1.7f + Vector3{1.7f, 9.2f, 4.1f}, 3),
                         Fractal(d * 1.7f + Vector3{8.3f, 2.8f, 7.7f}, 3)};
            // Each warp component is in [0, 1], so the sample point moves by at most 1.8 noise
            // cells along each axis.
            float density = Fractal(d * 2.6f + warp * 1.8f, 5);
            // Densities up to 0.5 leave clear sky and those from 0.64 give full cover, which the
            // alpha below caps at 90% so the ground still shows faintly.
            float cover = SmoothStep(0.5f, 0.64f, density);
            float shade = 1.0f - 0.18f * SmoothStep(0.6f, 0.85f, density);
            px[0] = px[1] = Byte(shade);
            px[2] = Byte(shade * 1.02f);
            px[3] = Byte(cover * 0.9f);
        });
    return picture;
}

std::shared_ptr<const engine::Picture> NuvemTextureFactory::Tempestade() {
    static const auto picture = Desenhar("tempestade", 256, 128, [](Vector3 d, uint8_t* px) {
        // Bands wound more tightly away from the top: a spiral seen from above, a bright crown
        // over a darker base.
        float twist = 6.0f * (1.0f - d.y);
        // The twist runs from 0 at the top to 12 radians at the bottom. Turning about y keeps the
        // vector's length, so the noise is still sampled on the unit sphere.
        float c = std::cos(twist), s = std::sin(twist);
        Vector3 t{d.x * c - d.z * s, d.y, d.x * s + d.z * c};
        float density = Fractal(t * 3.0f, 4);
        float clumps = SmoothStep(0.38f, 0.68f, density);
        float shade = 0.3f + 0.3f * Mathf::Clamp01(d.y) + 0.15f * clumps;
        px[0] = Byte(shade * 0.95f);
        px[1] = Byte(shade * 0.92f);
        px[2] = Byte(shade * 1.1f);
        // Opacity stays between 0.45 and 0.85, so gaps between clumps remain misty rather than
        // clear.
        px[3] = Byte(0.45f + 0.4f * clumps);
    });
    return picture;
}

}  // namespace agente
