// The vector operations that need more than a line: angles, spherical interpolation, smoothing.
#include "engine/math/Vector3.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine {
namespace {
// Rotates v about the unit axis k by `radians` (Rodrigues' formula).
Vector3 RotateAbout(Vector3 v, Vector3 k, float radians) {
    // c and s are shared by the three terms. The last term keeps the part of v along k, which the
    // turn must not change.
    float c = std::cos(radians), s = std::sin(radians);
    return v * c + Cross(k, v) * s + k * (Dot(k, v) * (1 - c));
}
}  // namespace

float Angle(Vector3 a, Vector3 b) {
    float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0;
    // Rounding can push the quotient for parallel vectors just past 1, where acos gives NaN, hence
    // the clamp.
    return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector3 Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.Magnitude(), lb = b.Magnitude();
    if (la < Vector3::kNormalizeEpsilon || lb < Vector3::kNormalizeEpsilon) return Lerp(a, b, t);
    Vector3 ua = a / la, ub = b / lb;
    float cosine = Mathf::Clamp(Dot(ua, ub), -1.0f, 1.0f);
    float theta = std::acos(cosine);
    // For a = (2,0,0), b = (0,0,4), t = 0.5 the length is 3 and theta 90 degrees, so the result is
    // about (2.12, 0, 2.12).
    float length = la + (lb - la) * t;
    // Nearly equal directions have a cross product too small to give an axis.
    if (theta < 1e-6f) return Lerp(ua, ub, t).Normalized() * length;
    Vector3 axis = Cross(ua, ub);
    if (axis.SqrMagnitude() < 1e-12f) {
        // Opposite directions: any axis perpendicular to a will do; prefer one in the xz plane.
        axis = Cross(ua, Vector3::Up());
        // When a lies along Y, its cross product with Up vanishes too.
        if (axis.SqrMagnitude() < 1e-6f) axis = Cross(ua, Vector3::Right());
    }
    return RotateAbout(ua, axis.Normalized(), theta * t) * length;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    if (deltaTime <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    // Keeps the real target, because target is moved below when change is shortened.
    Vector3 wanted = target;
    float maxChange = maxSpeed * smoothTime;
    if (change.SqrMagnitude() > maxChange * maxChange) change = change.Normalized() * maxChange;
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 out = target + (change + temp) * decay;
    // A positive dot product means the step passed the target, so it lands there with zero
    // velocity.
    if (Dot(wanted - current, out - wanted) > 0) {
        out = wanted;
        velocity = (out - wanted) / deltaTime;
    }
    return out;
}

}  // namespace engine
