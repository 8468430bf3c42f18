// Input as the game reads it: axes from keys, presses per frame, overrides, pointer and
// joysticks.
#include <gtest/gtest.h>

#include "engine/app/ServiceSet.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Drives the input state directly, as a window or script would, and reads it back as game code
// does. Changes to keys, buttons and mouse motion are gathered as they arrive, and starting a
// frame turns them into that frame's presses, releases and deltas, while axes from held keys
// answer at once. One test goes through a world instead, where the input service starts the frame
// before components update.
TEST(InputTest, AxesComeFromKeysOrOverrides) {
    Input in;
    EXPECT_EQ(in.GetAxis("Horizontal"), 0);
    in.SetKey(Key::D, true);
    EXPECT_EQ(in.GetAxis("Horizontal"), 1);
    in.SetKey(Key::Left, true);  // both ways at once cancel out
    EXPECT_EQ(in.GetAxis("Horizontal"), 0);
    in.SetKey(Key::D, false);
    EXPECT_EQ(in.GetAxis("Horizontal"), -1);
    in.SetKey(Key::W, true);
    EXPECT_EQ(in.GetAxis("Vertical"), 1);
    in.SetKey(Key::W, false);
    in.SetKey(Key::Down, true);
    EXPECT_EQ(in.GetAxis("Vertical"), -1);

    in.SetAxisOverride("Horizontal", 3);  // an override wins over keys, clamped
    EXPECT_EQ(in.GetAxis("Horizontal"), 1);
    in.SetAxisOverride("Horizontal", 0.25f);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.25f);
    // The keys were tracked all along: Left is still held, so the axis falls back to -1.
    in.ClearAxisOverride("Horizontal");
    EXPECT_EQ(in.GetAxis("Horizontal"), -1);

    in.AddMouseMotion(30, 5);
    in.AddMouseMotion(10, 0);
    EXPECT_EQ(in.GetAxis("Mouse X"), 0);  // motion counts from the next frame
    in.BeginFrame();
    // Motion within a frame adds up and is scaled by a tenth: (30 + 10) × 0.1 = 4. The following
    // frame starts from zero again.
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 4);
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Mouse X"), 0);
    in.SetAxisOverride("Mouse X", 7);  // not clamped
    EXPECT_EQ(in.GetAxis("Mouse X"), 7);
    EXPECT_EQ(in.GetAxis("Jump"), 0);
}

TEST(InputTest, PressesAndReleasesLastOneFrame) {
    Input in;
    in.SetKey(Key::Space, true);
    EXPECT_TRUE(in.GetKey(Key::Space));
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    in.SetKey(Key::Space, true);  // a repeat is no new press
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));

    // Pressed and released between two frames: the next frame sees both.
    in.SetKey(Key::Escape, true);
    // The key is already up when the frame begins, so comparing held states between frames would
    // miss this tap; both edges have to be remembered.
    in.SetKey(Key::Escape, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
    EXPECT_FALSE(in.GetKey(Key::Escape));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyUp(Key::Escape));

    in.SetMouseButton(0, true);
    in.AddMouseScroll(0, -2);
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.MouseScrollDelta(), (Vector2f{0, -2}));
    in.SetMouseButton(0, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.MouseScrollDelta(), (Vector2f{}));
    // A button number out of range reads as not pressed.
    EXPECT_FALSE(in.GetMouseButton(9));
    in.SetMouseButton(-1, true);  // ignored
}

// Remembers the press in a flag, because the press itself is visible for a single frame and the
// test looks after the step is over.
class KeyReader : public Component {
public:
    bool sawDown = false;
    void Update() override {
        if (Services().input.GetKeyDown(Key::Return)) sawDown = true;
    }
};

TEST(InputTest, KeysFedAfterAFrameReachTheNextFrameThroughTheService) {
    ServiceSet services;
    // Declared before the world, which lets go of it when it goes away.
    InputService service(services.GetInput());
    World world;
    // The component reads its input through the world's services, so they must be set before the
    // first step.
    world.SetServices(&services.Services());
    world.AddService(&service);
    auto* reader = world.CreateObject("Reader")->AddComponent<KeyReader>();
    world.Step(0.02);
    services.GetInput().SetKey(Key::Return, true);  // as the drive script does, between frames
    world.Step(0.02);
    EXPECT_TRUE(reader->sawDown);
}

TEST(InputTest, JoysticksTouchesAndPointerLock) {
    Input in;
    in.SetJoystick(0, {2, -0.5f});
    in.SetJoystick(1, {-3, 3});
    in.SetJoystick(2, {1, 1});  // there are two
    // Each component is clamped to -1..1 on its own: {2, -0.5} becomes {1, -0.5}, and -0.5 is left
    // as it is. An index past the second stick is dropped on writing and reads as zero.
    EXPECT_EQ(in.Joystick(0), (Vector2f{1, -0.5f}));
    EXPECT_EQ(in.Joystick(1), (Vector2f{-1, 1}));
    EXPECT_EQ(in.Joystick(2), (Vector2f{}));
    in.SetTouches({{1, Touch::Phase::Moved, {10, 20}}});
    ASSERT_EQ(in.Touches().size(), 1u);
    EXPECT_EQ(in.Touches()[0].position, (Vector2f{10, 20}));
    in.SetPointerLocked(true);
    EXPECT_TRUE(in.PointerLocked());
    in.SetMousePosition({5, 6});
    EXPECT_EQ(in.MousePosition(), (Vector2f{5, 6}));
    in.Reset();
    EXPECT_FALSE(in.PointerLocked());
    EXPECT_TRUE(in.Touches().empty());
}

TEST(InputTest, KeyNamesReadInAnyLetterCase) {
    struct Case {
        const char* name;
        Key key;
    };
    // Short forms such as "esc" and "enter" are accepted too, and a name that matches no key gives
    // Unknown rather than an error.
    for (auto c : {Case{"w", Key::W}, Case{"W", Key::W}, Case{"Escape", Key::Escape},
                   Case{"esc", Key::Escape}, Case{"enter", Key::Return}, Case{"left", Key::Left},
                   Case{"LEFT-SHIFT", Key::LeftShift}, Case{"space", Key::Space},
                   Case{"f13", Key::Unknown}, Case{"", Key::Unknown}})
        EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
    // The round trip covers each value from 1 up to Count, so a key added to the enumeration
    // without a name that reads back to it fails here.
    for (int k = 1; k < int(Key::Count); ++k)
        EXPECT_EQ(KeyFromName(KeyName(Key(k))), Key(k)) << KeyName(Key(k));
}

}  // namespace
