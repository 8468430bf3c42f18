// RGBA colours with float components: a value, as meshes, lights, widgets, markup and the
// renderer use them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // "#RRGGBB" or "#RRGGBBAA" (the '#' optional, hex digits in any letter case); nothing for any
    // other text.
    static std::optional<Color> FromHex(std::string_view hex);
    // Six upper-case hex digits, red, green, blue, no alpha and no '#': each component clamped to
    // 0..1, times 255, rounded to the nearest integer with halves to even.
    std::string ToHexRgb() const;
    // Eight digits, alpha last, by the same rule.
    std::string ToHexRgba() const;

    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
