// SDL events as the engine sees them, without a window: application events, keys and the axes
// they drive, mouse buttons and wheel, and touches with their ids and phases.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/EventPump.h"
#include "engine/render/UiInteraction.h"
#include "engine/scene/World.h"

namespace agente::test {
namespace {

using engine::Input;
using engine::Key;
using engine::Touch;

class EventPumpTest : public ::testing::Test {
protected:
    void Send(SDL_Event e) { pump.Handle(e, world, hits, nullptr); }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Send(e);
    }
    void Key(Uint32 type, SDL_Scancode s) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = s;
        Send(e);
    }
    void Finger(Uint32 type, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        Send(e);
    }
    // One frame: the pump's and the input's frame start, the events, the frame's end.
    template <class F>
    void Frame(F&& events) {
        pump.BeginFrame();
        events();
        pump.EndFrame();
        input.BeginFrame();
    }

    engine::World world;
    Input input;
    engine::UiInteraction ui;
    engine::EventPump pump{input, ui};
    std::vector<engine::UiHit> hits;
};

TEST_F(EventPumpTest, WindowEventsBecomeApplicationEvents) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(world.AppAway());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(world.AppAway());
    Window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(world.AppAway());
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(world.AppAway());
    EXPECT_FALSE(world.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(EventPumpTest, KeysDriveTheAxesAndReadAsPressedInTheirFrame) {
    Frame([&] {
        Key(SDL_KEYDOWN, SDL_SCANCODE_W);
        Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
        Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    });
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
    Frame([&] {
        Key(SDL_KEYUP, SDL_SCANCODE_W);
        Key(SDL_KEYDOWN, SDL_SCANCODE_D);
    });
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);  // left and right held together
}

TEST_F(EventPumpTest, MouseButtonsMotionAndWheel) {
    Frame([&] {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_RIGHT;
        e.button.x = 100;
        e.button.y = 50;
        Send(e);
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = 130;
        m.motion.y = 50;
        m.motion.xrel = 30;
        Send(m);
        SDL_Event w{};
        w.type = SDL_MOUSEWHEEL;
        w.wheel.preciseY = -2;
        Send(w);
    });
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.0f);
    EXPECT_EQ(input.MousePosition(), (engine::Vector2f{130, 50}));
    EXPECT_EQ(input.MouseScrollDelta(), (engine::Vector2f{0, -2}));
    EXPECT_EQ(engine::EventPump::MouseButtonFor(SDL_BUTTON_MIDDLE), 2);
}

TEST_F(EventPumpTest, TouchesKeepTheirIdsAndPassThroughTheirPhases) {
    Frame([&] {
        Finger(SDL_FINGERDOWN, 501);
        Finger(SDL_FINGERDOWN, 502);
    });
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_EQ(input.Touches()[0].id, 0);
    EXPECT_EQ(input.Touches()[1].id, 1);
    EXPECT_EQ(input.Touches()[0].phase, Touch::Phase::Began);
    Frame([&] { Finger(SDL_FINGERMOTION, 502); });
    EXPECT_EQ(input.Touches()[0].phase, Touch::Phase::Stationary);
    EXPECT_EQ(input.Touches()[1].phase, Touch::Phase::Moved);
    Frame([&] { Finger(SDL_FINGERUP, 501); });
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_EQ(input.Touches()[0].phase, Touch::Phase::Ended);
    // An ended touch leaves; a new finger takes the free id.
    Frame([&] { Finger(SDL_FINGERDOWN, 777); });
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_EQ(input.Touches()[0].id, 1);
    EXPECT_EQ(input.Touches()[1].id, 0);
    EXPECT_EQ(input.Touches()[1].phase, Touch::Phase::Began);
}

}  // namespace
}  // namespace agente::test
