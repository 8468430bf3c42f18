// Ship flight over the planet: placing, stick thresholds and speeds, diagonals, yaw clamping and
// inversion, the flight-radius invariant and the re-alignment to the surface.
#include "tests/game/world/FlightWorld.h"

#include <cmath>

namespace agente::testing {
namespace {

using engine::Input;
using engine::Quaternion;
using engine::Vector2f;
using engine::Vector3;

// Flies the ship round the planet with scripted sticks, keys and mouse, and checks its position,
// heading and tilt against values worked out from the speeds and the step of 0.02 s. Within a
// frame the physics step comes before the reading of input, so input set now moves the ship one
// frame later; OneStep and the yaw tests are built round that delay. The controller keeps its own
// orientation in orientacaoAtual, and each step derives the pose from it and from the direction of
// the ship's position. The ship is created by MakeShip but placed on its flight sphere only in the
// first frame.
class NaveSphereControllerTest : public FlightWorld {
protected:
    // The ship's displacement over one physics step, after one frame to read the input.
    Vector3 OneStep() {
        // Without this frame the measured step would still use the input from before the test's
        // change.
        Frames(1);
        Vector3 before = ShipPos();
        Frames(1);
        return ShipPos() - before;
    }
};

// The starting position only supplies a direction: (0, 0, 300) and (0, 50, 0) both end at the
// planet's radius plus altura. The heading is the ship's forward laid onto the surface. When the
// nose lies along the normal nothing is left of it, and the expected fallback is +z, or +x where
// the normal itself lies on z. At the centre there is no direction either, and up is taken as the
// normal.
TEST_F(NaveSphereControllerTest, StartPlacesTheShipOnItsFlightSphereAlignedToTheSurface) {
    Quaternion yaw90 = Quaternion::AngleAxis(90, {0, 1, 0});
    Quaternion yaw180 = Quaternion::AngleAxis(180, {0, 1, 0});
    struct Case {
        const char* name;
        Vector3 at;
        Quaternion rotation;
        Vector3 normal, forward;
    } cases[] = {
        {"above", {0, 50, 0}, {}, {0, 1, 0}, {0, 0, 1}},
        {"beside, heading kept",
         {0, 0, 300},
         Quaternion::AngleAxis(-90, {1, 0, 0}),
         {0, 0, 1},
         {0, 1, 0}},
        {"nose on the normal", {200, 0, 0}, yaw90, {1, 0, 0}, {0, 0, 1}},
        {"nose on the normal along z", {0, 0, -200}, yaw180, {0, 0, -1}, {1, 0, 0}},
        {"at the centre", {0, 0, 0}, {}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        MakeShip(c.at, c.rotation);
        Frames(1);
        ExpectNear(ShipPos(), c.normal * FlightRadius());
        ExpectNear(ShipUp(), c.normal);
        ExpectNear(ShipForward(), c.forward);
        ExpectNear(controller->orientacaoAtual * Vector3::Up(), c.normal);
    }
}

TEST_F(NaveSphereControllerTest, StickThresholdsAndSpeeds) {
    const float full = 23 * 0.02f;  // one step at full speed
    struct Case {
        const char* name;
        Vector2f stick;
        Vector2f keys;  // "Horizontal", "Vertical"
        float speed;    // fraction of full speed
        float right, forward;
    } cases[] = {
        {"small sideways push is full speed", {0.1f, 0}, {}, 1, 1, 0},
        {"tiny push creeps", {0.02f, 0.02f}, {}, 0.0282843f, 0.7071f, 0.7071f},
        {"diagonal is not faster", {1, 1}, {}, 1, 0.7071f, 0.7071f},
        {"backward and left", {-0.5f, -0.5f}, {}, 1, -0.7071f, -0.7071f},
        {"at 0.001 the stick is ignored and the keys move", {0.001f, -0.001f}, {0, 1}, 1, 0, 1},
        {"keys backward", {}, {0, -1}, 1, 0, -1},
        {"nothing", {}, {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        MakeShip();
        controller->joystickEsquerdo = 0;
        services.GetInput().SetJoystick(0, c.stick);
        services.GetInput().SetAxisOverride("Horizontal", c.keys.x);
        services.GetInput().SetAxisOverride("Vertical", c.keys.y);
        Vector3 right = nave->GetTransform().Right(), forward = ShipForward();
        Vector3 d = OneStep();
        EXPECT_NEAR(d.Magnitude(), c.speed * full, 2e-4f);
        if (c.speed > 0) {
            EXPECT_NEAR(engine::Dot(d.Normalized(), right), c.right, 1e-3f);
            EXPECT_NEAR(engine::Dot(d.Normalized(), forward), c.forward, 1e-3f);
        }
    }
}

// On the desktop A/D or ←/→ turn the ship (they strafed before, turning needed the mouse), at the
// keys' own rate; W/S or ↑/↓ thrust.
TEST_F(NaveSphereControllerTest, TheDesktopsSideKeysTurnTheShipAtTheirRate) {
    struct Case {
        const char* name;
        float horizontal;
        float degrees;  // turned in one second, positive toward the right
    } cases[] = {{"right", 1, 100}, {"left", -1, -100}, {"half", 0.5f, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        MakeShip();
        Frames(1);  // placed on its flight sphere
        Vector3 before = ShipForward(), right = nave->GetTransform().Right(), pos = ShipPos();
        services.GetInput().SetAxisOverride("Horizontal", c.horizontal);
        Frames(50);
        Vector3 after = engine::ProjectOnPlane(ShipForward(), pos.Normalized()).Normalized();
        float angle = std::atan2(engine::Dot(after, right), engine::Dot(after, before)) * 57.29578f;
        EXPECT_NEAR(angle, c.degrees, 3.0f);
        EXPECT_NEAR((ShipPos() - pos).Magnitude(), 0, 1e-3f) << "turning alone moves nothing";
    }
}

// Within the last units before the UFO the ship slows, down to its least speed at the trigger's
// reach; farther away, or with no UFO shown, it flies at its top speed, never above it.
TEST_F(NaveSphereControllerTest, TheApproachSlowsInsideTheLastUnitsWithoutRaisingTheTopSpeed) {
    const float full = 23 * 0.02f;
    struct Case {
        const char* name;
        float distance;
        bool shown;
        float speed;  // fraction of full speed
    } cases[] = {
        {"far", 60, true, 1},
        {"at the slowing's edge", 24, true, 1},
        {"halfway in", 16, true, 0.35f + 0.65f * 0.5f},
        {"at the trigger's reach", 8, true, 0.35f},
        {"inside it", 3, true, 0.35f},
        {"the UFO hidden", 8, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        MakeShip();
        Frames(1);  // placed on its flight sphere
        engine::GameObject* ufo = world->CreateObject("UFO");
        // Beside the ship's path, so the step itself barely changes the distance.
        ufo->GetTransform().SetPosition(ShipPos() + nave->GetTransform().Right() * c.distance);
        ufo->SetActive(c.shown);
        controller->alvoAproximacao = ufo;
        services.GetInput().SetAxisOverride("Vertical", 1);
        EXPECT_NEAR(OneStep().Magnitude(), c.speed * full, 0.01f * full);
    }
}

// The platform is set after SetUp has chosen the desktop, and calling Rebuild here would set it
// back. Keys and mouse are both active at first, so a fallback to either would show as movement or
// as gathered yaw; the stick then proves that the ship can still fly.
TEST_F(NaveSphereControllerTest, OnAPhoneOnlyTheSticksSteer) {
    ASSERT_TRUE(services.GetSettings().Set("platform", "phone").ok);
    MakeShip();
    controller->joystickEsquerdo = 0;
    controller->joystickDireito = 1;
    services.GetInput().SetAxisOverride("Vertical", 1);
    services.GetInput().SetAxisOverride("Mouse X", 5);
    Quaternion before = controller->orientacaoAtual;
    EXPECT_NEAR(OneStep().Magnitude(), 0, 1e-6f);
    EXPECT_EQ(controller->mouseXAcumulado, 0.0f);
    EXPECT_NEAR(Quaternion::Angle(before, controller->orientacaoAtual), 0, 1e-3f);
    services.GetInput().SetJoystick(0, {0, 1});
    EXPECT_NEAR(OneStep().Magnitude(), 23 * 0.02f, 2e-4f);
}

TEST_F(NaveSphereControllerTest, YawFromTheRightStickOrTheMouse) {
    // One unit turns the ship 2.22 degrees in a step. The stick is scaled by a further 1.7, so a
    // full push gives 3.77 degrees.
    const float perUnit = 111 * 0.02f;  // degrees per unit of yaw input in one step
    struct Case {
        const char* name;
        bool inverterGiro;
        float stickX, mouseX;
        float degrees;  // positive: to the right
    } cases[] = {
        {"push right, inverted, turns left", true, 1, 0, -1.7f * perUnit},
        {"push right, not inverted, turns right", false, 1, 0, 1.7f * perUnit},
        {"push left, inverted, turns right", true, -0.5f, 0, 0.85f * perUnit},
        {"stick at 0.001 is ignored: the mouse turns", true, 0.001f, 2, 2 * perUnit},
        {"stick just past 0.001 wins over the mouse", true, 0.0011f, 2, -0.0011f * 1.7f * perUnit},
        {"mouse movement of 20 counts as 8", true, 0, 20, 8 * perUnit},
        {"and -20 as -8", true, 0, -20, -8 * perUnit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        MakeShip();
        controller->joystickDireito = 1;
        controller->inverterGiro = c.inverterGiro;
        Frames(1);
        Vector3 before = ShipForward();
        services.GetInput().SetJoystick(1, {c.stickX, 0});
        services.GetInput().SetAxisOverride("Mouse X", c.mouseX);
        Frames(1);  // reads the input
        // The input is cleared after a single reading, so that the next frame turns by that one
        // sample and then reads zero. This also lets the gathered yaw be checked for being used
        // up.
        services.GetInput().SetJoystick(1, {});
        services.GetInput().SetAxisOverride("Mouse X", 0);
        Frames(1);  // turns
        EXPECT_NEAR(SignedAngle(before, ShipForward(), ShipUp()), c.degrees, 1e-2f);
        EXPECT_EQ(controller->mouseXAcumulado, 0.0f);
    }
}

// Frames shorter than the physics step leave the yaw waiting in mouseXAcumulado, and the step that
// follows spends it. The limit of 8 holds for each reading, so the value is 8 again after the
// second frame because the first 8 was spent before the new reading was added.
TEST_F(NaveSphereControllerTest, YawInputGathersOverFramesUntilTheNextStep) {
    MakeShip();
    Frames(1);
    Vector3 before = ShipForward();
    services.GetInput().SetAxisOverride("Mouse X", 20);
    // Frames of 0.01 s: a physics step every second frame.
    world->Step(0.01);
    EXPECT_FLOAT_EQ(controller->mouseXAcumulado, 8);
    world->Step(0.01);  // steps with 8, then reads another 8
    EXPECT_FLOAT_EQ(controller->mouseXAcumulado, 8);
    EXPECT_NEAR(SignedAngle(before, ShipForward(), ShipUp()), 8 * 111 * 0.02f, 1e-2f);
    // A remainder below 0.0001 waits for more.
    services.GetInput().SetAxisOverride("Mouse X", 0);
    // These two frames contain one physics step, which uses up the 8 still waiting; otherwise it
    // would mix with the small remainder written next.
    world->Step(0.01);
    world->Step(0.01);
    controller->mouseXAcumulado = 0.00005f;
    Vector3 f = ShipForward();
    world->Step(0.01);
    world->Step(0.01);
    EXPECT_FLOAT_EQ(controller->mouseXAcumulado, 0.00005f);
    ExpectNear(ShipForward(), f, 1e-6f);
}

// Flies a long repeatable path, seeded with 99, with smooth alignment and with snapping. The
// radius must hold in each frame, since a small error per step would add up over 3000 frames. The
// up axis may trail in the smooth case, so there the test bounds the worst tilt.
TEST_F(NaveSphereControllerTest, RandomFlightKeepsTheRadiusAndTheUpAxis) {
    for (float alinhar : {12.0f, 0.0f}) {
        SCOPED_TRACE(alinhar);
        Rebuild();
        MakeShip({30, 80, -20}, Quaternion::AngleAxis(77, {0, 1, 0}));
        controller->alinharSuave = alinhar;
        controller->joystickEsquerdo = 0;
        engine::Random random(99);
        float worstUp = 0;
        for (int i = 0; i < 3000; ++i) {
            if (i % 7 == 0) {
                services.GetInput().SetJoystick(
                    0, {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)});
                // The range goes beyond the mouse limit of 8, so both limited and unlimited turns
                // occur.
                services.GetInput().SetAxisOverride("Mouse X", random.Range(-12.0f, 12.0f));
            }
            // Frames of 0.035 s do not divide evenly into steps of 0.02 s, so the number of
            // physics steps per frame varies during the flight.
            world->Step(i % 3 == 0 ? 0.035 : 0.02);
            float radius = ShipPos().Magnitude();
            ASSERT_NEAR(radius, FlightRadius(), 2e-3f) << "frame " << i;
            worstUp = std::max(worstUp, engine::Angle(ShipUp(), ShipPos()));
        }
        if (alinhar == 0)
            EXPECT_LT(worstUp, 0.05f);  // snapped every step
        else
            EXPECT_LT(worstUp, 3.0f);  // trails the normal by a little while turning hard
    }
}

// Each step closes the fraction alinharSuave × 0.02 of the remaining tilt. At 12 that is 0.24, so
// 30 degrees become 22.8 after one step and about 1.93 after ten. At 100 the fraction would be 2
// and overshoot, so it is held at 1; zero and negative values align at once.
TEST_F(NaveSphereControllerTest, UpAxisConvergesAtTheAlignmentRate) {
    struct Case {
        float alinharSuave;
        float afterOne, afterTen;  // degrees from the normal, starting 30 degrees off
    } cases[] = {
        {12, 30 * 0.76f, 30 * std::pow(0.76f, 10.0f)},  // 12 × 0.02 of the way each step
        {25, 30 * 0.5f, 30 * std::pow(0.5f, 10.0f)},
        {0, 0, 0},
        {-1, 0, 0},
        {100, 0, 0},  // the fraction is clamped to 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alinharSuave);
        Rebuild();
        MakeShip();
        controller->alinharSuave = c.alinharSuave;
        Frames(1);
        // The tilt is written to the tracked orientation, because a tilt given to the transform
        // would be replaced by the next step.
        controller->orientacaoAtual =
            Quaternion::AngleAxis(30, {1, 0, 0}) * controller->orientacaoAtual;
        Frames(1);
        EXPECT_NEAR(engine::Angle(ShipUp(), ShipPos()), c.afterOne, 0.02f);
        Frames(9);
        EXPECT_NEAR(engine::Angle(ShipUp(), ShipPos()), c.afterTen, 0.02f);
    }
}

TEST_F(NaveSphereControllerTest, DisabledOrWithoutAPlanetTheShipDoesNotMove) {
    MakeShip();
    services.GetInput().SetAxisOverride("Vertical", 1);
    Frames(2);
    controller->SetEnabled(false);
    Vector3 at = ShipPos();
    services.GetInput().SetAxisOverride("Mouse X", 3);
    Frames(5);
    ExpectNear(ShipPos(), at, 1e-6f);
    // Three frames with the planet missing then add 3 each and no step spends them, which is why
    // about 9 is expected further down; 3 stays below the limit of 8 per reading.
    EXPECT_EQ(controller->mouseXAcumulado, 0.0f);  // no input read while disabled

    controller->SetEnabled(true);
    controller->planetaCentro = nullptr;
    Frames(3);
    ExpectNear(ShipPos(), at, 1e-6f);
    EXPECT_GT(controller->mouseXAcumulado, 8.9f);  // input is still read
    EXPECT_EQ(controller->mobileVertical, 1.0f);
}

// The new position is kept as a direction, so (150, 0, 0) comes back to the flight radius along
// +x. The tracked forward +z already lies on the surface there and stays unchanged. Alignment is
// set to snap so that one step is enough to see the final up axis.
TEST_F(NaveSphereControllerTest, OutsideMovesAreRederivedByTheNextStep) {
    MakeShip();
    controller->alinharSuave = 0;
    Frames(1);
    // The countdown's release puts the ship back by writing its pose from outside; the heading
    // then still comes from the tracked orientation (forward +z), not from that pose (nose down).
    nave->GetTransform().SetPositionAndRotation({150, 0, 0}, Quaternion::AngleAxis(90, {1, 0, 0}));
    Frames(1);
    ExpectNear(ShipPos(), Vector3{1, 0, 0} * FlightRadius());
    ExpectNear(ShipUp(), {1, 0, 0});
    ExpectNear(ShipForward(), {0, 0, 1});
}

// A turn of 40 degrees about z leaves the object's forward on +z, so neither heading has a part
// along the surface at (0, 0, 150). The test does not fix which heading is chosen; it asks that up
// follows the normal and that forward stays at right angles to it while the ship moves on.
TEST_F(NaveSphereControllerTest, HeadingAlongTheNormalStillGivesADefinedOrientation) {
    MakeShip();
    controller->alinharSuave = 0;
    Frames(1);
    // Tracked heading and the object's own forward both along the new normal (+z).
    nave->GetTransform().SetPositionAndRotation({0, 0, 150}, Quaternion::AngleAxis(40, {0, 0, 1}));
    services.GetInput().SetAxisOverride("Vertical", 1);
    Frames(3);
    ExpectNear(ShipUp(), ShipPos().Normalized());
    EXPECT_NEAR(ShipPos().Magnitude(), FlightRadius(), 1e-3f);
    EXPECT_NEAR(engine::Dot(ShipForward(), ShipUp()), 0, 1e-4f);
}

// The zones are counted rather than flagged, so leaving one of two overlapping storms gives 1 and
// the ship still counts as inside. A surplus exit must stop at 0, or a later entry would bring the
// count from -1 to 0 and go unnoticed.
TEST_F(NaveSphereControllerTest, StormCountNeverGoesBelowZero) {
    MakeShip();
    controller->SairZonaTempestade();
    EXPECT_EQ(controller->zonasTempestadeAtivas, 0);
    controller->EntrarZonaTempestade();
    controller->EntrarZonaTempestade();
    controller->SairZonaTempestade();
    EXPECT_EQ(controller->zonasTempestadeAtivas, 1);
    controller->SairZonaTempestade();
    controller->SairZonaTempestade();
    EXPECT_EQ(controller->zonasTempestadeAtivas, 0);
}

TEST_F(NaveSphereControllerTest, RadiusFromTheColliderOrTheCentreScale) {
    MakeShip();
    EXPECT_FLOAT_EQ(controller->GetRaioPlaneta(), 100);
    planetaCollider->radius = 0.6f;
    EXPECT_FLOAT_EQ(controller->GetRaioPlaneta(), 120);
    controller->planetaCollider = nullptr;
    EXPECT_FLOAT_EQ(controller->GetRaioPlaneta(), 100);  // scale 200 × 0.5
}

}  // namespace
}  // namespace agente::testing
