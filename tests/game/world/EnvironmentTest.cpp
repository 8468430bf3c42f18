// The turning planet, clouds and sun, the storm orbit, and the two follow cameras.
#include "engine/physics/Rigidbody.h"
#include "game/world/CameraFollowPlanetStable.h"
#include "game/world/CameraFollowSphere.h"
#include "game/world/CloudRotation.h"
#include "game/world/PlanetRotation.h"
#include "game/world/SunOrbit.h"
#include "game/world/TempestadesOrbitController.h"
#include "tests/game/world/FlightWorld.h"

namespace agente::testing {
namespace {

using engine::Quaternion;
using engine::Vector3;

class EnvironmentTest : public FlightWorld {};

TEST_F(EnvironmentTest, SpinsPerFrameAboutTheirAxes) {
    // Every object starts tilted so that turning about the world's axis and about its own differ.
    const Quaternion tilt = Quaternion::AngleAxis(23.5f, {0, 0, 1});
    auto* planet = world->CreateObject("Planet");
    auto* clouds = world->CreateObject("Clouds");
    auto* sun = world->CreateObject("Sun");
    auto* storms = world->CreateObject("Storms");
    auto* storm = world->CreateObject("Storm", storms);
    for (auto* o : {planet, clouds, sun, storms}) o->GetTransform().localRotation = tilt;
    planeta->GetTransform().localPosition = {5, -2, 7};
    planeta->GetTransform().localRotation = Quaternion::AngleAxis(40, {1, 0, 0});
    storm->GetTransform().localPosition = {0, 0, 106};
    planet->AddComponent<PlanetRotation>();
    clouds->AddComponent<CloudRotation>();
    sun->AddComponent<SunOrbit>();
    storms->AddComponent<TempestadesOrbitController>()->planeta = planeta;

    Vector3 planetUp = planeta->GetTransform().Up();
    struct Case {
        engine::GameObject* object;
        Quaternion expectedAfterOneFrame;
    } cases[] = {
        {planet, Quaternion::AngleAxis(0.04f, {0, 1, 0}) * tilt},
        {clouds, Quaternion::AngleAxis(0.08f, {0, 1, 0}) * tilt},
        {sun, tilt * Quaternion::AngleAxis(0.2f, {1, 0, 0})},
        {storms, Quaternion::AngleAxis(0.04f, planetUp) * tilt},
    };
    Frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object->Name());
        Quaternion q = c.object->GetTransform().Rotation();
        for (Vector3 probe : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) {
            ExpectNear(q * probe, c.expectedAfterOneFrame * probe, 2e-6f);
        }
        // It did turn (float noise is far below this).
        EXPECT_GT(engine::Distance(q * Vector3{1, 1, 1}, tilt * Vector3{1, 1, 1}), 1e-4f);
    }
    ExpectNear(storms->GetTransform().Position(), {5, -2, 7}, 1e-5f);
    // Over 100 frames the storm under the container circles the planet's axis by 4 degrees.
    Vector3 before = storm->GetTransform().Position() - Vector3{5, -2, 7};
    Frames(100);
    Vector3 after = storm->GetTransform().Position() - Vector3{5, -2, 7};
    EXPECT_NEAR(engine::Angle(engine::ProjectOnPlane(before, planetUp),
                              engine::ProjectOnPlane(after, planetUp)),
                4.0f, 0.02f);
    EXPECT_NEAR(engine::Dot(before, planetUp), engine::Dot(after, planetUp), 1e-3f);
}

TEST_F(EnvironmentTest, LongSessionsKeepTheSpinsRigid) {
    // An hour at 144 frames a second: every spin is a turn composed onto the last
    // one, so any rounding that shrinks the rotation would shrink what it carries.
    auto* planet = world->CreateObject("Planet");
    auto* clouds = world->CreateObject("Clouds");
    auto* sun = world->CreateObject("Sun");
    auto* storms = world->CreateObject("Storms");
    auto* storm = world->CreateObject("Storm", storms);
    const Quaternion tilt = Quaternion::AngleAxis(23.5f, {0, 0, 1});
    for (auto* o : {planet, clouds, sun, storms}) o->GetTransform().localRotation = tilt;
    storm->GetTransform().localPosition = {0, 40, 98};
    const float orbit = storm->GetTransform().Position().Magnitude();
    planet->AddComponent<PlanetRotation>();
    clouds->AddComponent<CloudRotation>();
    sun->AddComponent<SunOrbit>();
    storms->AddComponent<TempestadesOrbitController>()->planeta = planeta;
    Frames(60 * 60 * 144, 1.0 / 144);
    for (auto* o : {planet, clouds, sun, storms}) {
        SCOPED_TRACE(o->Name());
        const auto& t = o->GetTransform();
        for (Vector3 axis : {t.Right(), t.Up(), t.Forward()})
            EXPECT_NEAR(axis.Magnitude(), 1.0f, 1e-5f);
    }
    // The storm still circles at its own distance from the planet's centre.
    EXPECT_NEAR(storm->GetTransform().Position().Magnitude(), orbit, 1e-3f);
}

TEST_F(EnvironmentTest, TrailingCameraEasesBehindTheTargetAndLooksAtIt) {
    auto* target = world->CreateObject("Alvo");
    target->GetTransform().localPosition = {10, 0, 0};
    target->GetTransform().localRotation = Quaternion::AngleAxis(90, {0, 1, 0});  // facing +x
    target->GetTransform().localScale = {5, 5, 5};  // scale plays no part in the offset
    auto* cam = world->CreateObject("Camera");
    auto* follow = cam->AddComponent<CameraFollowSphere>();
    follow->alvo = target;
    Frames(1);
    // Desired point: 8 above and 18 behind in the target's axes = (10 - 18, 8, 0).
    ExpectNear(cam->GetTransform().Position(), Vector3{-8, 8, 0} * 0.12f, 1e-4f);
    Frames(300);
    ExpectNear(cam->GetTransform().Position(), {-8, 8, 0}, 1e-3f);
    ExpectNear(cam->GetTransform().Forward(), (Vector3{10, 0, 0} - Vector3{-8, 8, 0}).Normalized());
    EXPECT_NEAR(cam->GetTransform().Right().y, 0, 1e-5f);  // world up as the reference

    follow->alvo = nullptr;
    target->GetTransform().localPosition = {100, 0, 0};
    Frames(10);
    ExpectNear(cam->GetTransform().Position(), {-8, 8, 0}, 1e-3f);
}

TEST_F(EnvironmentTest, TrailingCameraFollowsAnInterpolatingTargetAsItIsDrawn) {
    auto* target = world->CreateObject("Alvo");
    auto* body = target->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->velocity = {0, 0, 12};
    auto* cam = world->CreateObject("Camera");
    auto* follow = cam->AddComponent<CameraFollowSphere>();
    follow->alvo = target;
    follow->suavizacao = 1000;  // no easing: the camera sits on its desired point
    for (bool interpolating : {false, true}) {
        SCOPED_TRACE(interpolating);
        body->interpolation = interpolating ? engine::RigidbodyInterpolation::Interpolate
                                            : engine::RigidbodyInterpolation::None;
        Frames(3, 1.0 / 60);
        int standingStill = 0;
        for (int i = 0; i < 30; ++i) {
            float before = cam->GetTransform().Position().z;
            Frames(1, 1.0 / 60);
            engine::Rigidbody::Pose drawn = engine::Rigidbody::DrawnPose(*target);
            ExpectNear(cam->GetTransform().Position(), drawn.position + follow->offset, 1e-3f);
            float advance = cam->GetTransform().Position().z - before;
            if (advance < 1e-4f) ++standingStill;
            if (interpolating) {
                EXPECT_NEAR(advance, 12.0f / 60, 2e-3f);
            }
        }
        // Without interpolation the target, and so the camera, stops one frame in six.
        EXPECT_EQ(standingStill, interpolating ? 0 : 5);
    }
}

// The ship carried along a great circle through a pole, its nose along the path.
class StableCameraTest : public FlightWorld {
protected:
    struct Frame {
        Vector3 position, forward, up, upSuavizado, normal;
    };

    // `frame` turns the whole scene: the same flight elsewhere on the globe.
    std::vector<Frame> FlyOverThePole(Quaternion frame) {
        Rebuild();
        auto* ship = world->CreateObject("Nave");
        auto* cam = world->CreateObject("Camera");
        cam->GetTransform().localPosition = frame * Vector3{0, 80, -110};
        cam->GetTransform().localRotation = frame;
        auto* follow = cam->AddComponent<CameraFollowPlanetStable>();
        follow->alvo = ship;
        follow->planetaCentro = planeta;
        follow->upSuavizado = frame * Vector3{0, 1, 0};
        std::vector<Frame> frames;
        for (int i = 0; i <= 200; ++i) {
            // From 60 degrees before the north pole to 60 degrees past it.
            float a = (-60.0f + 0.6f * float(i)) * engine::Mathf::Deg2Rad;
            Vector3 n{0, std::cos(a), std::sin(a)};
            Vector3 along{0, -std::sin(a), std::cos(a)};
            ship->GetTransform().SetPositionAndRotation(frame * (n * 106.0f),
                                                        frame * Quaternion::LookRotation(along, n));
            Frames(1);
            const auto& t = cam->GetTransform();
            frames.push_back({t.Position(), t.Forward(), t.Up(), follow->upSuavizado, frame * n});
        }
        return frames;
    }
};

TEST_F(StableCameraTest, UpFollowsTheNormalAcrossThePole) {
    auto frames = FlyOverThePole({});
    // From the flight's first half second on (the camera starts far off, up the world's up):
    for (size_t i = 25; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        SCOPED_TRACE(i);
        // Trailing the outward normal by a few degrees (30 degrees a second against a rate of 6),
        // looking down from behind and above, never flipping.
        EXPECT_LT(engine::Angle(f.upSuavizado, f.normal), 5.0f);
        EXPECT_GT(engine::Dot(f.up, f.normal), 0.8f);
        EXPECT_GT(engine::Dot(frames[i - 1].forward, f.forward), 0.99f);
        EXPECT_NEAR(f.upSuavizado.Magnitude(), 1.0f, 1e-4f);
    }
    // Past the pole the smoothed up points south of the world's up: y dropped with the normal.
    EXPECT_LT(frames.back().upSuavizado.y, 0.6f);
}

TEST_F(StableCameraTest, TheWorldsUpAxisPlaysNoPart) {
    // The same flight turned so that it crosses the equator instead of the pole.
    Quaternion turn = Quaternion::AngleAxis(90, {1, 0, 0}) * Quaternion::AngleAxis(30, {0, 1, 0});
    auto polar = FlyOverThePole({});
    auto equatorial = FlyOverThePole(turn);
    ASSERT_EQ(polar.size(), equatorial.size());
    for (size_t i = 0; i < polar.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(turn * polar[i].position, equatorial[i].position, 2e-3f);
        ExpectNear(turn * polar[i].forward, equatorial[i].forward, 1e-3f);
        ExpectNear(turn * polar[i].up, equatorial[i].up, 1e-3f);
    }
}

}  // namespace
}  // namespace agente::testing
