// Two-component float vectors: pointer positions, joystick deflections and UI geometry.
#pragma once

namespace engine {

struct Vector2f {
    float x = 0, y = 0;

    constexpr Vector2f operator+(Vector2f o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2f operator-(Vector2f o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2f operator*(float s) const { return {x * s, y * s}; }
    Vector2f& operator+=(Vector2f o) { return *this = *this + o; }
    Vector2f& operator-=(Vector2f o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2f&) const = default;
};

}  // namespace engine
