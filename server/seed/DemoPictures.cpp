// The demo prizes' pictures, drawn in code.
#include "server/seed/DemoPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "server/domain/PngImage.h"

namespace agente::server {

namespace {

// Paints a 480 by 320 picture in layers and encodes it as PNG: gradient, stars, planet with its
// ring, then emblem. The order matters, because each layer is blended over the ones before it. The
// variant picks the palette, seeds the stars and moves or sizes the shapes; no clock or outside
// randomness is used.
struct Rgb {
    uint8_t r, g, b;
};

struct Palette {
    Rgb top, bottom, planet, ring, emblem;
};

const Palette kPalettes[DemoPictures::kCount] = {
    {{8, 20, 48}, {30, 70, 130}, {80, 170, 255}, {255, 212, 0}, {110, 231, 255}},
    {{20, 8, 40}, {90, 30, 110}, {250, 120, 80}, {255, 230, 150}, {255, 212, 0}},
    {{5, 30, 30}, {20, 110, 100}, {120, 230, 160}, {230, 255, 240}, {255, 120, 120}},
    {{40, 10, 10}, {140, 40, 30}, {255, 180, 60}, {255, 240, 200}, {120, 200, 255}},
    {{10, 10, 30}, {50, 50, 90}, {200, 200, 230}, {255, 212, 0}, {255, 90, 160}},
    {{0, 25, 50}, {0, 90, 140}, {60, 220, 255}, {200, 255, 255}, {255, 212, 0}},
    {{30, 20, 0}, {120, 80, 10}, {255, 210, 90}, {255, 255, 220}, {90, 255, 160}},
    {{15, 0, 30}, {60, 0, 90}, {190, 120, 255}, {255, 200, 255}, {110, 231, 255}},
    {{0, 30, 10}, {10, 90, 40}, {170, 255, 120}, {255, 255, 180}, {255, 160, 60}},
    {{25, 25, 25}, {80, 80, 80}, {230, 230, 230}, {255, 212, 0}, {255, 80, 80}},
};

// Mixes one channel, with t from 0 (a) to 1 (b). The 0.5 rounds to nearest because the cast
// truncates: 8 to 30 at 0.25 is 13.5 + 0.5, so 14.
uint8_t Lerp(uint8_t a, uint8_t b, double t) {
    return static_cast<uint8_t>(a + (b - a) * t + 0.5);
}

}  // namespace

std::vector<unsigned char> DemoPictures::Make(int variant) {
    const int w = 480, h = 320;
    // The double remainder keeps the index in range for negative variants too: -3 gives -3 + 10 =
    // 7.
    const Palette& pal = kPalettes[((variant % kCount) + kCount) % kCount];
    PngImage img(w, h);
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 makes the last row exactly the bottom colour.
        double t = static_cast<double>(y) / (h - 1);
        for (int x = 0; x < w; ++x)
            img.Set(x, y, Lerp(pal.top.r, pal.bottom.r, t), Lerp(pal.top.g, pal.bottom.g, t),
                    Lerp(pal.top.b, pal.bottom.b, t));
    }
    // Stars from a small fixed generator, so every run draws the same sky.
    uint32_t seed = 2166136261u ^ static_cast<uint32_t>(variant * 7919);
    for (int i = 0; i < 140; ++i) {
        seed = seed * 1664525u + 1013904223u;
        int x = static_cast<int>(seed % w);
        seed = seed * 1664525u + 1013904223u;
        int y = static_cast<int>(seed % h);
        // Opacity runs from 0.5 to 0.99, taken from the same seed value as y.
        img.Blend(x, y, 255, 255, 255, 0.5 + (seed % 50) / 100.0);
    }
    // A shaded planet with a tilted ring.
    const double cx = 150 + (variant % 3) * 90, cy = 165, radius = 78;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double dx = x - cx, dy = y - cy;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d <= radius) {
                // Light is full 30 pixels left of and above the centre, and falls to 0.45 at 124.8
                // pixels (78 * 1.6) from that point.
                double light = 0.45 + 0.55 * std::max(0.0, 1.0 - std::hypot(dx + 30, dy + 30) /
                                                                     (radius * 1.6));
                // Opacity fades to 0 over the last pixel of the radius, which smooths the rim.
                double edge = std::min(1.0, radius - d);
                img.Blend(x, y, static_cast<uint8_t>(pal.planet.r * light),
                          static_cast<uint8_t>(pal.planet.g * light),
                          static_cast<uint8_t>(pal.planet.b * light), edge);
            }
            // Ring: an ellipse band, drawn in front of the planet's lower half only.
            double rx = dx * std::cos(0.35) + dy * std::sin(0.35);
            // rx and ry are the offset turned by 0.35 radians onto the ring's own axes, so e is 1
            // on an ellipse with half-axes 135 and 30.
            double ry = -dx * std::sin(0.35) + dy * std::cos(0.35);
            double e = std::sqrt((rx * rx) / (135.0 * 135.0) + (ry * ry) / (30.0 * 30.0));
            bool behind = d <= radius && ry < 0;
            if (e > 0.86 && e < 1.0 && !behind)
                img.Blend(x, y, pal.ring.r, pal.ring.g, pal.ring.b, 0.85);
        }
    }
    // Emblem: a diamond whose size differs per picture.
    const int ex = 390, ey = 80, size = 26 + (variant % 4) * 6;
    // The sum of the two distances bounds a diamond; variants 0 to 3 give sizes 26, 32, 38 and 44,
    // all inside the picture.
    for (int y = ey - size; y <= ey + size; ++y)
        for (int x = ex - size; x <= ex + size; ++x)
            if (std::abs(x - ex) + std::abs(y - ey) <= size)
                img.Blend(x, y, pal.emblem.r, pal.emblem.g, pal.emblem.b, 0.9);
    return img.Encode();
}

}  // namespace agente::server
