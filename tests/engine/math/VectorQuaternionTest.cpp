// Vector and rotation maths in the left-handed, Y-up convention: normalising, tangent
// projection, angle-axis, look and from-to rotations, slerp, Euler angles and smoothing.
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

using namespace engine;

namespace {

// Checks the vector, quaternion, scalar and random helpers against values worked out by hand, or
// against properties that must hold, such as unit length, range and round trips. Rotations are
// mostly judged by what they do to a vector or by the angle between them, because q and -q are the
// same rotation and comparing components would tell them apart. ExpectNear compares each component
// with an absolute tolerance, which suits values of about unit size; tests on angles or long runs
// pass a wider one.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol) << "x";
    EXPECT_NEAR(a.y, b.y, tol) << "y";
    EXPECT_NEAR(a.z, b.z, tol) << "z";
}

TEST(Vector3Test, NormalisingGivesZeroAtOrBelowTheThreshold) {
    // The length of the whole vector decides, not a single component: (0.000008, 0.000006, 0) has
    // length 0.00001 by the 3-4-5 triangle and so gives zero as well.
    struct Case {
        Vector3 v;
        Vector3 expected;
    } cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0.00001f, 0, 0}, {0, 0, 0}},  // exactly the threshold: no direction
        {{0.000008f, 0.000006f, 0}, {0, 0, 0}},
        {{0.00002f, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) ExpectNear(Normalize(c.v), c.expected);
}

TEST(Vector3Test, TangentProjectionRemovesTheNormalPartForAnyNormalLength) {
    // With normal (0, 5, 0) the part to remove is the normal times 10/25, which is (0, 2, 0).
    // Without the division by the squared length, 50 would be taken off y instead of 2.
    struct Case {
        Vector3 v, n, expected;
    } cases[] = {
        {{1, 2, 3}, {0, 1, 0}, {1, 0, 3}},
        {{1, 2, 3}, {0, 5, 0}, {1, 0, 3}},  // the normal need not be unit length
        {{1, 1, 0}, {1, 1, 0}, {0, 0, 0}},
        {{1, 2, 3}, {0, 0, 0}, {1, 2, 3}},  // no normal: unchanged
    };
    for (const auto& c : cases) ExpectNear(ProjectOnPlane(c.v, c.n), c.expected);
}

TEST(Vector3Test, RightTangentIsUpCrossForward) {
    // In the left-handed convention up × forward points to the right.
    ExpectNear(Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
}

TEST(Vector3Test, SlerpTurnsDirectionAndBlendsLength) {
    // Direction and length blend separately: halfway between lengths 1 and 2 is 1.5, and the
    // direction is turned by 45 degrees, hence 0.7071 on both axes.
    ExpectNear(Slerp({1, 0, 0}, {0, 0, 2}, 0.5f), Vector3{0.70710678f, 0, 0.70710678f} * 1.5f);
    ExpectNear(Slerp({1, 0, 0}, {0, 1, 0}, 2.0f), {0, 1, 0});  // t clamped
    ExpectNear(Slerp({1, 0, 0}, {0, 1, 0}, 0.0f), {1, 0, 0});
    // Opposite directions still turn through a perpendicular and keep unit length.
    Vector3 half = Slerp({0, 1, 0}, {0, -1, 0}, 0.5f);
    EXPECT_NEAR(half.Magnitude(), 1.0f, 1e-5f);
    // Any perpendicular is a valid halfway point between opposite vectors, so the test fixes no
    // particular one.
    EXPECT_NEAR(Dot(half, {0, 1, 0}), 0.0f, 1e-5f);
}

TEST(Vector3Test, SmoothDampReachesTheTargetWithoutOvershoot) {
    // vel carries the speed from one call to the next. It has to start at zero and be the same
    // variable throughout a motion.
    Vector3 pos{0, 0, 0}, target{10, 0, 0}, vel{};
    float previous = 0;
    // 200 steps of 0.02 s make 4 s, over thirty smoothing times, so the motion has had time to
    // settle.
    for (int i = 0; i < 200; ++i) {
        pos = SmoothDamp(pos, target, vel, 0.12f, 0.02f);
        EXPECT_LE(pos.x, 10.0f + 1e-4f);
        EXPECT_GE(pos.x, previous - 1e-6f);  // monotonic approach
        previous = pos.x;
    }
    ExpectNear(pos, target, 1e-3f);
    EXPECT_LT(vel.Magnitude(), 1e-2f);
    // After 0.12 s (one smoothing time) it covers most but not all of the way.
    Vector3 p{0, 0, 0}, v{};
    // Six steps of 0.02 s, with a fresh position and speed so that nothing carries over from the
    // first run.
    for (int i = 0; i < 6; ++i) p = SmoothDamp(p, target, v, 0.12f, 0.02f);
    EXPECT_GT(p.x, 4.0f);
    EXPECT_LT(p.x, 9.5f);
}

TEST(MathfTest, RepeatWrapsIntoTheLength) {
    struct Case {
        float v, len, expected;
    } cases[] = {{450, 400, 50}, {-50, 400, 350}, {0, 400, 0}, {400, 400, 0}, {-800, 400, 0}};
    // A remainder that keeps its sign would give -50 for the second case instead of 350. The
    // length itself wraps to 0, so the upper end is excluded.
    for (const auto& c : cases) EXPECT_NEAR(Mathf::Repeat(c.v, c.len), c.expected, 1e-4f) << c.v;
    // The range is empty, so the plain formula would divide 40 by zero; the result has to be 0. In
    // the next line (430 - 60) / (800 - 60) is 370 / 740, one half.
    EXPECT_EQ(Mathf::InverseLerp(60, 60, 100), 0.0f);
    EXPECT_NEAR(Mathf::InverseLerp(60, 800, 430), 0.5f, 1e-6f);
}

TEST(QuaternionTest, AngleAxisTurnsPositiveYawTowardTheRight) {
    struct Case {
        float degrees;
        Vector3 axis, v, expected;
    } cases[] = {
        {90, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {-90, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}},
        {90, {0, 3, 0}, {0, 0, 1}, {1, 0, 0}},   // axis length does not matter
        {90, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // positive pitch tips forward down
        {90, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}, {180, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}},
        {45, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},  // no axis: identity
    };
    for (const auto& c : cases)
        ExpectNear(Quaternion::AngleAxis(c.degrees, c.axis) * c.v, c.expected);
}

TEST(QuaternionTest, LookRotationMapsForwardAndUp) {
    struct Case {
        Vector3 forward, up;
    } cases[] = {
        {{0, 0, 1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}},
        {{1, 1, 0}, {0, 1, 0}},
        {{0.3f, -0.2f, 0.9f}, {0.1f, 1, 0.2f}},
        {{0, 1, 0}, {0, 0, -1}},
        {{-1, 0, 0}, {0, -1, 0}},  // upside down
        {{0, 0, 1}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        Vector3 f = c.forward.Normalized();
        ExpectNear(q * Vector3::Forward(), f);
        // The given up need not be at right angles to forward; only its part across forward
        // counts. For forward (1, 1, 0) and up (0, 1, 0) the expected up is (-0.7071, 0.7071, 0).
        Vector3 upInPlane = ProjectOnPlane(c.up, f).Normalized();
        ExpectNear(q * Vector3::Up(), upInPlane);
        ExpectNear(q * Vector3::Right(), Cross(upInPlane, f));
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

TEST(QuaternionTest, LookRotationDegenerateCasesStayDefined) {
    // A zero forward gives no direction to look in, so the result is the identity.
    EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}, {0, 1, 0}), Quaternion::Identity());
    // Up parallel to forward: forward is still honoured.
    ExpectNear(Quaternion::LookRotation({0, 2, 0}, {0, 1, 0}) * Vector3::Forward(), {0, 1, 0});
    ExpectNear(Quaternion::LookRotation({0, -1, 0}, {0, 1, 0}) * Vector3::Forward(), {0, -1, 0});
}

TEST(QuaternionTest, FromToRotationIsTheShortestTurn) {
    // Includes equal and opposite pairs, where the cross product is zero and gives no axis to turn
    // about, and vectors that are not of unit length.
    struct Case {
        Vector3 from, to;
    } cases[] = {
        {{0, 1, 0}, {1, 0, 0}},  {{0, 1, 0}, {0, 1, 0}},           {{0, 1, 0}, {0, -1, 0}},
        {{1, 0, 0}, {-1, 0, 0}}, {{0, 1, 0}, {0.3f, 0.4f, -0.5f}}, {{0, 0, 2}, {0, 3, 3}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ExpectNear(q * c.from.Normalized(), c.to.Normalized());
        // Many rotations take one direction to another, differing by a twist about the target.
        // Requiring the turn to equal the angle between the vectors leaves the shortest one.
        // Angles are in degrees.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Angle(c.from, c.to), 1e-2f);
    }
}

TEST(QuaternionTest, SlerpTakesTheShorterArcAndClamps) {
    Quaternion a = Quaternion::Identity();
    Quaternion b = Quaternion::AngleAxis(90, Vector3::Up());
    ExpectNear(Quaternion::Slerp(a, b, 0.5f) * Vector3::Forward(),
               Quaternion::AngleAxis(45, Vector3::Up()) * Vector3::Forward());
    // The same rotation written with the opposite sign: still a 45 degree step.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // Without a change of sign, halfway to negB would be a turn of 135 degrees the other way.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, negB, 0.5f)), 45.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(b, Quaternion::Slerp(a, b, 3.0f)), 0.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, -1.0f)), 0.0f, 1e-2f);
    // Nearly equal rotations blend without dividing by a vanishing sine.
    Quaternion c = Quaternion::AngleAxis(0.001f, Vector3::Up());
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, c, 0.5f)), 0.0005f, 1e-2f);
}

TEST(QuaternionTest, EulerAppliesRollThenPitchThenYawAndRoundTrips) {
    Quaternion q = Quaternion::Euler(90, 90, 0);
    // Pitch tips forward down, then yaw turns the result (down stays down).
    ExpectNear(q * Vector3::Forward(), {0, -1, 0});
    // Pitch 90 first brings up to forward, then yaw 90 brings forward to the right. The opposite
    // order would leave up pointing forward.
    ExpectNear(q * Vector3::Up(), {1, 0, 0});
    ExpectNear(Quaternion::Euler(0, 30, 0).EulerAngles(), {0, 30, 0}, 1e-3f);
    ExpectNear(Quaternion::Euler(0, -30, 0).EulerAngles(), {0, 330, 0}, 1e-3f);

    Random random(7);
    for (int i = 0; i < 500; ++i) {
        // Pitch stops short of 90 degrees, where yaw and roll turn about the same axis. Yaw covers
        // several full turns to exercise the wrapping into 0 to 360.
        Vector3 angles{random.Range(-89.0f, 89.0f), random.Range(-720.0f, 720.0f),
                       random.Range(-180.0f, 180.0f)};
        Quaternion original = Quaternion::Euler(angles);
        Vector3 back = original.EulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // Compares the rotations and not the angles, since an input yaw of -700 comes back as 20.
        EXPECT_NEAR(Quaternion::Angle(original, Quaternion::Euler(back)), 0.0f, 0.05f);
    }
    // Looking straight down: the rotation is still rebuilt exactly.
    Quaternion down = Quaternion::Euler(90, 40, 25);
    // At pitch 90 only a combination of yaw and roll is determined, so the angles may differ from
    // 40 and 25 while the rotation agrees.
    EXPECT_NEAR(Quaternion::Angle(down, Quaternion::Euler(down.EulerAngles())), 0.0f, 0.05f);
}

TEST(RandomTest, SeededSourcesRepeatAndStayInRange) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        float va = a.Value();
        EXPECT_EQ(va, b.Value());
        // Single values may coincide between seeds, so one difference in a hundred draws is
        // enough. c is drawn on each pass, which keeps the three sources in step.
        differs |= va != c.Value();
    }
    EXPECT_TRUE(differs);

    Random r(1);
    int seen[5] = {};
    for (int i = 0; i < 5000; ++i) {
        int k = r.Range(0, 5);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 5);
        ++seen[k];
    }
    // Each value is expected about 1000 times with a spread near 28, so 800 leaves a wide margin
    // for chance.
    for (int n : seen) EXPECT_GT(n, 800);
    EXPECT_EQ(r.Range(3, 3), 3);

    Vector3 sum{};
    int north = 0;
    for (int i = 0; i < 20000; ++i) {
        Vector3 v = r.OnUnitSphere();
        ASSERT_NEAR(v.Magnitude(), 1.0f, 1e-5f);
        sum += v;
        // The area of a sphere above height y grows evenly with 1 - y, so y > 0.5 covers 0.5 / 2,
        // a quarter. Directions bunched at the poles or the equator would miss this share.
        north += v.y > 0.5f;  // a cap of a quarter of the sphere's area
    }
    // Evenly spread directions cancel out: the mean of 20000 has a length of about 0.007, well
    // under the limit.
    EXPECT_LT((sum / 20000.0f).Magnitude(), 0.03f);
    EXPECT_NEAR(north / 20000.0, 0.25, 0.02);
}

}  // namespace
