// Building and blending rotations: angle-axis, look rotation, from-to, slerp and Euler angles.
#include "engine/math/Quaternion.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine {
namespace {
// fmod keeps the sign, so -90 stays -90 and becomes 270. A tiny negative such as -1e-6 rounds to
// exactly 360 when 360 is added, and the last line turns that into 0 to keep the range half-open.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}
}  // namespace

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    float m = axis.Magnitude();
    if (m < 1e-12f) return Identity();
    Vector3 k = axis / m;
    // A quaternion holds half the angle: 90 degrees about the up axis gives about (0, 0.7071, 0,
    // 0.7071).
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {k.x * s, k.y * s, k.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    float fm = forward.Magnitude();
    if (fm < 1e-12f) return Identity();
    Vector3 f = forward / fm;
    Vector3 r = Cross(up, f);
    float rm = r.Magnitude();
    // The cross product vanishes when up is parallel to forward or zero, leaving no right axis to
    // normalise.
    if (rm < 1e-6f) return FromToRotation(Vector3::Forward(), f);
    r = r / rm;
    Vector3 u = Cross(f, r);
    // Columns of the rotation matrix: the object's right, up and forward axes in world space.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root for a component that is not near zero, since the others are
    // divided by s, four times that component. Looking along (0, 0, -1) with up (0, 1, 0) gives a
    // trace of -1 and m11 = 1, so s is 4 and q is (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    float d = engine::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return Identity();
    // For opposite directions both the cross product and 1 + d approach zero, so the formula below
    // would have no usable axis.
    if (d <= -1.0f + 1e-6f) {
        // Half a turn about any axis perpendicular to `from`.
        Vector3 axis = Cross(Vector3::Right(), a);
        // The first choice fails when `from` itself lies along the right axis.
        if (axis.SqrMagnitude() < 1e-6f) axis = Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Cross(a, b);
    // The parts have lengths sin(angle) and 1 + cos(angle), and normalising turns them into the
    // sine and cosine of half the angle. This needs no trigonometric call.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float cosine = Dot(a, b);
    // q and -q are the same rotation; flipping one picks the shorter arc.
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa, wb;
    // Near zero angle the division by sin(theta) breaks down, so plain linear weights are used and
    // the final normalisation restores the length. This also keeps a cosine rounded above 1 away
    // from acos.
    if (cosine > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(cosine);
        float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // The rightmost factor acts first. EulerAngles relies on this exact order.
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    // Entries of the rotation matrix R = Ry * Rx * Rz.
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    // Rounding can push the entry just past 1, where asin returns NaN.
    float sinPitch = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch), yaw, roll;
    if (std::fabs(sinPitch) < 0.99999f) {
        float m02 = 2 * (q.x * q.z + q.w * q.y), m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float m10 = 2 * (q.x * q.y + q.w * q.z), m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        // Both arguments carry the factor cos(pitch), which cancels because asin keeps pitch
        // within 90 degrees either way. Euler(100, 0, 0) therefore comes back as the equal
        // rotation (80, 180, 180).
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
        float m20 = 2 * (q.x * q.z - q.w * q.y), m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        // At a pitch of 90 these entries depend only on yaw minus roll, so Euler(90, 50, 20) comes
        // back as about (90, 30, 0).
        yaw = std::atan2(-m20, m00);
        roll = 0;
    }
    return {WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg),
            WrapDegrees(roll * Mathf::Rad2Deg)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding from giving acos an
    // argument above 1.
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

}  // namespace engine
