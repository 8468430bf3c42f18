// Scalar helpers for game maths: angle units, clamping, interpolation and wrapping.
#pragma once
#include <cmath>

namespace engine {

struct Mathf {
    // The float nearest to pi (3.1415927) and to two pi (6.2831855).
    static constexpr float PI = 3.14159265358979f;
    static constexpr float TwoPI = 6.28318530717959f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static constexpr float Clamp(float v, float lo, float hi) {
        return v < lo ? lo : (v > hi ? hi : v);
    }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // Interpolates with t clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // Where v lies between a and b, in [0, 1]; 0 when a equals b.
    static constexpr float InverseLerp(float a, float b, float v) {
        return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
    }
    // Wraps v into [0, length): v - length * floor(v / length).
    static float Repeat(float v, float length) {
        return Clamp(v - std::floor(v / length) * length, 0.0f, length);
    }
};

}  // namespace engine
