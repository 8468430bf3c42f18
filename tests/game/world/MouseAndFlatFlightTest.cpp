// Cursor capture on desktop, and the two flat-ground ship controllers.
#include "game/world/MouseCapture.h"
#include "game/world/NaveController.h"
#include "game/world/Nave_Homem.h"
#include "tests/game/world/FlightWorld.h"

namespace agente::testing {
namespace {

using engine::Input;
using engine::Key;
using engine::Quaternion;
using engine::Vector3;

// Feeds keys, mouse buttons and axes to the cursor capture and to two ship controllers that fly
// without a planet, then checks pointer lock, position and heading after a set number of frames. A
// frame lasts 0.02 s, so 50 frames make one second and the distances and angles can be read
// straight as speeds. Axis overrides stay in force until they are changed, which is why the tests
// set them back to 0 between phases.
class MouseAndFlatFlightTest : public FlightWorld {};

TEST_F(MouseAndFlatFlightTest, CaptureAtStartEscapeFreesRightClickCaptures) {
    struct Case {
        bool capturarNoStart;
        bool escape, rightClick;  // on the second frame
        bool lockedAfterFirst, lockedAfterSecond;
    } cases[] = {
        {true, false, false, true, true}, {false, false, false, false, false},
        {true, true, false, true, false}, {false, false, true, false, true},
        {true, true, true, true, true},  // both in one frame end captured
    };
    for (const auto& c : cases) {
        Rebuild();
        // The pointer starts in the opposite state to the one wanted, so the first frame has to
        // act in both cases: with capturarNoStart false it must release a pointer that was locked.
        services.GetInput().SetPointerLocked(!c.capturarNoStart);
        auto* capture = world->CreateObject("Mouse")->AddComponent<MouseCapture>();
        capture->capturarNoStart = c.capturarNoStart;
        Frames(1);
        EXPECT_EQ(services.GetInput().PointerLocked(), c.lockedAfterFirst);
        if (c.escape) services.GetInput().SetKey(Key::Escape, true);
        if (c.rightClick) services.GetInput().SetMouseButton(MouseCapture::kBotaoDireito, true);
        Frames(1);
        EXPECT_EQ(services.GetInput().PointerLocked(), c.lockedAfterSecond);
        // Keys held down do not act again.
        Frames(1);
        EXPECT_EQ(services.GetInput().PointerLocked(), c.lockedAfterSecond);
    }
}

// The controller takes its yaw from the object's starting rotation and moves the ship from height
// 20 to 3, where it stays. Dropping the starting yaw would make the ship fly along +z instead of
// +x.
TEST_F(MouseAndFlatFlightTest, NaveControllerHoldsItsHeightAndFliesInItsOwnFrame) {
    auto* o = world->CreateObject("Nave");
    o->GetTransform().localPosition = {4, 20, -3};
    o->GetTransform().localRotation = Quaternion::AngleAxis(90, {0, 1, 0});  // facing +x
    auto* rb = o->AddComponent<engine::Rigidbody>();
    auto* ship = o->AddComponent<NaveController>();
    Frames(1);
    EXPECT_NEAR(ship->rotacaoY, 90, 1e-3f);
    EXPECT_FALSE(rb->useGravity);
    ExpectNear(o->GetTransform().Position(), {4, 3, -3});

    services.GetInput().SetAxisOverride("Vertical", 1);
    services.GetInput().SetAxisOverride("Horizontal", 1);
    Frames(50);  // one second, forward and right at once
    Vector3 moved = o->GetTransform().Position() - Vector3{4, 3, -3};
    // Two full axes at once must still give 25 units per second; adding them unscaled would give
    // about 35.4. The tolerance leaves room for one step of 25 × 0.02 = 0.5.
    EXPECT_NEAR(moved.Magnitude(), 25, 0.6f);  // not 25·√2
    EXPECT_NEAR(moved.y, 0, 1e-4f);
    // Forward is +x and right is -z for a ship facing +x.
    EXPECT_NEAR(engine::Angle(moved, Vector3{1, 0, -1}), 0, 0.5f);

    services.GetInput().SetAxisOverride("Vertical", 0);
    services.GetInput().SetAxisOverride("Horizontal", 0);
    services.GetInput().SetAxisOverride("Mouse X", 2);
    Frames(25);  // half a second: 2 × 110 × 0.5 = 110 degrees
    EXPECT_NEAR(ship->rotacaoY, 200, 1e-2f);
    // One more frame takes rotacaoY from 200 to 204.4, while the object still shows 200. The
    // heading trails the stored yaw by one frame, hence the subtraction of 2 × 110 × 0.02 = 4.4
    // below.
    Frames(1);
    Vector3 f = o->GetTransform().Forward();
    EXPECT_NEAR(f.y, 0, 1e-5f);
    EXPECT_NEAR(
        engine::Angle(f, Quaternion::AngleAxis(ship->rotacaoY - 2 * 110 * 0.02f, {0, 1, 0}) *
                             Vector3::Forward()),
        0, 0.6f);
}

TEST_F(MouseAndFlatFlightTest, NaveHomemTurnsAboutItsOwnUpThenAdvances) {
    auto* o = world->CreateObject("Nave_Homem");
    o->GetTransform().localRotation = Quaternion::AngleAxis(30, {0, 0, 1});  // banked
    o->AddComponent<engine::Rigidbody>()->useGravity = false;
    o->AddComponent<Nave_Homem>();
    services.GetInput().SetAxisOverride("Horizontal", 1);
    Frames(50);
    // 110 degrees about its own (banked) up axis.
    Quaternion expected =
        Quaternion::AngleAxis(30, {0, 0, 1}) * Quaternion::AngleAxis(110, {0, 1, 0});
    EXPECT_NEAR(Quaternion::Angle(o->GetTransform().Rotation(), expected), 0, 0.05f);
    ExpectNear(o->GetTransform().Position(), {0, 0, 0}, 1e-5f);

    // The turn is stopped first so that the path is straight. As the ship is still at the origin,
    // its position after one second equals its forward direction times 5.3.
    services.GetInput().SetAxisOverride("Horizontal", 0);
    services.GetInput().SetAxisOverride("Vertical", 1);
    Frames(50);
    ExpectNear(o->GetTransform().Position(), o->GetTransform().Forward() * 5.3f, 1e-3f);
}

}  // namespace
}  // namespace agente::testing
