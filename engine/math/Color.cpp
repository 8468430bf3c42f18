// Hex forms of colours.
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Nearest integer, halves to even (the platform's rounding of colour bytes).
int Byte(float component) {
    // The product in single precision, as the colour components are floats.
    float v = std::clamp(component, 0.0f, 1.0f) * 255.0f;
    return int(std::nearbyint(v));  // the default rounding mode rounds halves to even
}

void AppendByte(std::string& out, int v) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += digits[(v >> 4) & 15];
    out += digits[v & 15];
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        parts[i / 2] = float(hi * 16 + lo) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

std::string Color::ToHexRgb() const {
    std::string out;
    AppendByte(out, Byte(r));
    AppendByte(out, Byte(g));
    AppendByte(out, Byte(b));
    return out;
}

std::string Color::ToHexRgba() const {
    std::string out = ToHexRgb();
    AppendByte(out, Byte(a));
    return out;
}

}  // namespace engine
