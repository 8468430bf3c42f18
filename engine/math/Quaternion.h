// Unit quaternions for rotations in the left-handed, Y-up space. A positive angle about an
// upward axis turns the forward direction toward the right. q1 * q2 applies q2 first.
#pragma once
#include <cmath>

#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates a vector.
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;

    constexpr Quaternion Conjugate() const { return {-x, -y, -z, w}; }
    // The inverse of a unit quaternion.
    constexpr Quaternion Inverse() const { return Conjugate(); }
    // Scaled to unit length; the identity when the length is (nearly) zero.
    Quaternion Normalized() const;

    // The rotation of `degrees` about `axis` (any length; the identity for a zero axis).
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // The rotation whose forward axis (0, 0, 1) is `forward` and whose up axis is `up` made
    // perpendicular to it. A zero forward gives the identity; an up parallel to forward gives
    // the shortest turn from (0, 0, 1) to forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // The shortest rotation that takes direction `from` to direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Degrees about z, then x, then y (roll, pitch, yaw).
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The angles Euler() would take to build this rotation, each in [0, 360).
    Vector3 EulerAngles() const;

    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The angle in degrees of the rotation that takes a to b, in [0, 180].
    static float Angle(Quaternion a, Quaternion b);
};

}  // namespace engine
