// 3D vectors in a left-handed, Y-up space (x right, y up, z forward).
#pragma once
#include <cmath>
#include <limits>

namespace engine {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    // Below this length a vector has no direction: normalising it gives the zero vector.
    static constexpr float kNormalizeEpsilon = 0.00001f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // This vector divided by its length, or the zero vector when the length is 0.00001 or less.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > kNormalizeEpsilon ? *this / m : Zero();
    }
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}
inline float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vector3 a, Vector3 b) {
    return (a - b).Magnitude();
}
inline Vector3 Scale(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
inline Vector3 Normalize(Vector3 v) {
    return v.Normalized();
}

// v without its component along n: v - n (n·v)/(n·n). Unchanged when n is the zero vector.
inline Vector3 ProjectOnPlane(Vector3 v, Vector3 n) {
    float nn = Dot(n, n);
    return nn == 0.0f ? v : v - n * (Dot(n, v) / nn);
}

// The angle between two directions in degrees, in [0, 180]; 0 when either is too short.
float Angle(Vector3 a, Vector3 b);

// Spherical interpolation: turns a toward b by the fraction t (clamped to [0, 1]) of the angle
// between them while the length goes linearly from |a| to |b|. Opposite directions turn about
// an axis perpendicular to a.
Vector3 Slerp(Vector3 a, Vector3 b, float t);

// Critically damped smoothing toward `target` taking about `smoothTime` seconds; `velocity` is
// carried from call to call. It never overshoots the target.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace engine
