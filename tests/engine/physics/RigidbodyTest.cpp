// Rigid bodies: teleports against stepped moves, interpolation, gravity, damping and the
// constraint flags, and the poses Update sees whichever order components were made in.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Steps small worlds by hand and compares body poses with values worked out from a fixed step of
// 0.02 s. A body has its pose after the last step, may have a move waiting for the next step, and
// may be drawn at a pose between the last two steps; the tests keep these apart. Frame time is
// saved up into fixed steps, so one Step call may run none, one or two of them. Bodies start with
// gravity off, so what moves them is what the test sets.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The transform is placed before the Rigidbody is added, so the body starts at that pose and does
// not have to be teleported there.
Rigidbody* MakeBody(World& world, Vector3 at = {}) {
    auto* o = world.CreateObject("Body");
    o->GetTransform().localPosition = at;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->useGravity = false;
    return rb;
}

TEST(RigidbodyTest, TeleportIsImmediateAndAMoveWaitsForTheNextStep) {
    World world;
    Rigidbody* rb = MakeBody(world);
    rb->interpolation = RigidbodyInterpolation::Interpolate;
    world.Step(0.02);

    rb->SetPosition({5, 0, 0});
    ExpectNear(rb->GetTransform().Position(), {5, 0, 0});
    ExpectNear(rb->InterpolatedPosition(0.5f), {5, 0, 0});  // a teleport is never smeared

    rb->MovePosition({7, 0, 0});
    rb->MoveRotation(Quaternion::AngleAxis(90, Vector3::Up()));
    // Both moves are still waiting here, so the body reads the teleported 5 and not 7.
    ExpectNear(rb->Position(), {5, 0, 0});
    world.Step(0.02);
    ExpectNear(rb->Position(), {7, 0, 0});
    // A turn of 90 degrees about up takes forward from +z to +x.
    ExpectNear(rb->GetTransform().Forward(), {1, 0, 0});
    // Drawn between steps it glides from where the step started.
    ExpectNear(rb->InterpolatedPosition(0.5f), {6, 0, 0});
    // Half of the 90 degree turn is 45. Turned vectors are compared because a quaternion and its
    // negative stand for the same rotation but differ in their components.
    ExpectNear(rb->InterpolatedRotation(0.5f) * Vector3::Forward(),
               Quaternion::AngleAxis(45, Vector3::Up()) * Vector3::Forward());

    // With interpolation off the fraction has no effect: 0.5 gives the end of the step, 7, where
    // it gave 6 before.
    rb->interpolation = RigidbodyInterpolation::None;
    ExpectNear(rb->InterpolatedPosition(0.5f), {7, 0, 0});
}

TEST(RigidbodyTest, WritingTheTransformIsATeleportTheBodyFollows) {
    World world;
    Rigidbody* rb = MakeBody(world);
    rb->interpolation = RigidbodyInterpolation::Interpolate;
    rb->velocity = {1, 0, 0};
    world.Step(0.02);
    rb->GetTransform().SetPosition({0, 10, 0});
    ExpectNear(rb->Position(), {0, 10, 0});
    // Fraction 0 asks for the start of the last step. It must be the new place as well, or the
    // body would be drawn sliding from near the origin up to y = 10.
    ExpectNear(rb->InterpolatedPosition(0.0f), {0, 10, 0});
    world.Step(0.02);
    // The teleport keeps the velocity: 1 unit/s for 0.02 s moves the body 0.02 along x.
    ExpectNear(rb->Position(), {0.02f, 10, 0});
}

TEST(RigidbodyTest, DynamicBodiesIntegrateAndKinematicOnesDoNot) {
    World world;
    Rigidbody* falling = MakeBody(world);
    falling->useGravity = true;
    // Gravity and a velocity are both set on this body, so its unchanged position shows that a
    // kinematic body ignores the two.
    Rigidbody* kinematic = MakeBody(world, {0, 5, 0});
    kinematic->useGravity = true;
    kinematic->isKinematic = true;
    kinematic->velocity = {3, 0, 0};
    Rigidbody* damped = MakeBody(world);
    damped->velocity = {10, 0, 0};
    damped->drag = 2;

    for (int i = 0; i < 50; ++i) world.Step(0.02);  // one second
    EXPECT_NEAR(falling->velocity.y, -9.81f, 1e-3f);
    // Each step adds g·dt and then moves: 50·51/2 steps of g·dt².
    EXPECT_NEAR(falling->Position().y, -9.81f * 0.0004f * 1275.0f, 1e-3f);
    ExpectNear(kinematic->Position(), {0, 5, 0});
    // Each step divides the velocity by 1 + drag·dt = 1 + 2·0.02 = 1.04, so 50 steps leave 10 /
    // 1.04^50, about 1.41.
    EXPECT_NEAR(damped->velocity.x, 10.0f * std::pow(1.0f / 1.04f, 50.0f), 1e-3f);
}

TEST(RigidbodyTest, ConstraintsFreezeTheirAxesOnly) {
    struct Case {
        RigidbodyConstraints constraints;
        Vector3 expectedMove;
        bool turnsAboutY, turnsAboutX;
    } cases[] = {
        {RigidbodyConstraints::None, {1, 1, 1}, true, true},
        {RigidbodyConstraints::FreezePositionY, {1, 0, 1}, true, true},
        {RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ,
         {0, 1, 0},
         true,
         true},
        {RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ,
         {1, 1, 1},
         true,
         false},
        {RigidbodyConstraints::FreezeRotation, {1, 1, 1}, false, false},
        {RigidbodyConstraints::FreezeAll, {0, 0, 0}, false, false},
    };
    for (const auto& c : cases) {
        World world;
        // Two bodies are needed because a constraint can stop the turn about one axis and leave
        // the other free. They have no colliders, so sharing a starting point does not matter.
        Rigidbody* yaw = MakeBody(world);
        Rigidbody* pitch = MakeBody(world);
        for (Rigidbody* rb : {yaw, pitch}) {
            rb->constraints = c.constraints;
            // Without angular drag a free body keeps turning at 1 rad/s, which the angle limit
            // below relies on.
            rb->angularDrag = 0;
            rb->velocity = {1, 1, 1};
        }
        yaw->angularVelocity = {0, 1, 0};
        pitch->angularVelocity = {1, 0, 0};
        for (int i = 0; i < 50; ++i) world.Step(0.02);
        ExpectNear(yaw->Position(), c.expectedMove, 1e-3f);
        // One second at 1 rad/s turns a free body about 57.3 degrees and a frozen one 0, so a
        // limit of 50 tells them apart.
        EXPECT_EQ(Quaternion::Angle(yaw->Rotation(), Quaternion::Identity()) > 50, c.turnsAboutY);
        EXPECT_EQ(Quaternion::Angle(pitch->Rotation(), Quaternion::Identity()) > 50, c.turnsAboutX);
    }
}

// Moves its body forward by one unit each fixed step and records the pose Update sees.
class Mover : public Component {
public:
    Rigidbody* rb = nullptr;
    float seenInUpdate = 0;
    int steps = 0;

protected:
    void FixedUpdate() override {
        ++steps;
        // The target is worked out from the position after the last step, so the moves add up only
        // if physics applies each one before the next FixedUpdate.
        rb->MovePosition(rb->Position() + Vector3{1, 0, 0});
    }
    void Update() override { seenInUpdate = rb->GetTransform().Position().x; }
};

TEST(RigidbodyTest, UpdateSeesTheLastStepWhicheverComponentCameFirst) {
    for (bool moverFirst : {true, false}) {
        World world;
        GameObject* o = world.CreateObject("Ship");
        Mover* mover = nullptr;
        if (moverFirst) mover = o->AddComponent<Mover>();
        auto* rb = o->AddComponent<Rigidbody>();  // makes the physics world
        rb->useGravity = false;
        if (!moverFirst) mover = o->AddComponent<Mover>();
        // Set once both components exist and before the first Step, since FixedUpdate and Update
        // use rb without a null check.
        mover->rb = rb;
        world.Step(0.02);
        world.Step(0.04);  // two fixed steps in one frame
        world.Step(0.02);
        EXPECT_EQ(mover->steps, 4) << moverFirst;
        // The frames add up to 0.08 s, which is four steps of one unit. An Update that ran before
        // physics applied the last move would see 3.
        EXPECT_NEAR(mover->seenInUpdate, 4.0f, 1e-5f) << moverFirst;
        ASSERT_NE(PhysicsWorld::Find(world), nullptr);
    }
}

}  // namespace

// A frame of 1/60 s is shorter than a step of 1/50 s, so some frames run no step at all. The
// gliding body must still advance evenly in its drawn pose, while the other one shows the uneven
// motion of the bare steps.
TEST(RigidbodyTest, AtSixtyFramesASecondAnInterpolatingBodyIsDrawnMovingEveryFrame) {
    World world;
    Rigidbody* gliding = MakeBody(world);
    gliding->interpolation = RigidbodyInterpolation::Interpolate;
    gliding->velocity = {6, 0, 0};
    gliding->angularVelocity = {0, 1.5f, 0};
    gliding->angularDrag = 0;
    GameObject* part = world.CreateObject("Part", &gliding->GetGameObject());
    // Two units ahead of the body's centre, the part is moved by the body's turn as well as its
    // travel, so drawing it from the undrawn pose would show as an error.
    part->GetTransform().localPosition = {0, 0, 2};
    Rigidbody* stepping = MakeBody(world, {0, 5, 0});
    stepping->velocity = {6, 0, 0};

    const double frame = 1.0 / 60.0;
    Rigidbody::Pose last = Rigidbody::DrawnPose(gliding->GetGameObject());
    Vector3 lastStepped = stepping->Position();
    int standingStill = 0;
    for (int i = 1; i <= 60; ++i) {
        world.Step(frame);
        SCOPED_TRACE(i);
        Rigidbody::Pose drawn = Rigidbody::DrawnPose(gliding->GetGameObject());
        // Drawn one step behind the simulation, the body lags the frame time by 0.02 s, so it
        // sets off during the second frame.
        if (i >= 3) {
            // A frame moves the drawn body 6/60 = 0.1 units and turns it 1.5/60 = 0.025 rad, about
            // 1.43 degrees. Frame 2 ends at 33.3 ms and is drawn at 13.3 ms, a move of just 0.08,
            // so the check starts with frame 3.
            EXPECT_NEAR(drawn.position.x - last.position.x, 6 * frame, 1e-3);
            EXPECT_NEAR(
                Angle(last.rotation * Vector3::Forward(), drawn.rotation * Vector3::Forward()),
                1.5 * frame * Mathf::Rad2Deg, 0.02);
        }
        // What physics and game logic read stays the last step's pose.
        EXPECT_GE(gliding->Position().x + 1e-4f, drawn.position.x);
        // A part of the body is drawn where the body's drawn axes put it.
        Rigidbody::Pose drawnPart = Rigidbody::DrawnPose(*part);
        ExpectNear(drawnPart.position, drawn.position + drawn.rotation * Vector3{0, 0, 2});
        ExpectNear(drawnPart.rotation * Vector3::Forward(), drawn.rotation * Vector3::Forward());

        // A body without interpolation is drawn at its transform, and so moves in steps.
        Rigidbody::Pose plain = Rigidbody::DrawnPose(stepping->GetGameObject());
        // A tolerance of 0 asks for exactly the same numbers.
        ExpectNear(plain.position, stepping->Position(), 0);
        // Exact comparison works because a frame without a step leaves the position untouched,
        // while a step moves it by 0.12.
        if (stepping->Position() == lastStepped) ++standingStill;
        lastStepped = stepping->Position();
        last = drawn;
    }
    // No frame is long enough for two steps, so the 50 steps fall in 50 different frames and the
    // other 10 leave the body where it was.
    EXPECT_EQ(standingStill, 10);  // 60 frames, 50 steps
}
