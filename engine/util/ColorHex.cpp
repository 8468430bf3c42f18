// Colour components to "RRGGBB".
#include "engine/util/ColorHex.h"

#include <cmath>
#include <cstdio>

#include "engine/util/Rounding.h"

namespace engine {
namespace {
int Channel(float c) {
    if (std::isnan(c)) c = 0;
    c = c < 0 ? 0.0f : c > 1 ? 1.0f : c;
    return RoundToIntHalfEven(double(c * 255.0f));  // the product is taken in single precision
}
}  // namespace

std::string ColorToHex(float r, float g, float b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", Channel(r), Channel(g), Channel(b));
    return buf;
}

}  // namespace engine
