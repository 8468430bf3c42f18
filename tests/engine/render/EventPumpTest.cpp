// SDL events as the engine sees them, without a window: application events, keys and the axes
// they drive, mouse buttons and wheel, and touches with their ids and phases.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/EventPump.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FormNavigation.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiInteraction.h"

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
    // A key as the keyboard sends it: its symbol and the Shift state.
    void Press(SDL_Keycode sym, bool shift = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
        Send(e);
    }
    void Typed(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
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
    // The close button goes to what asks first; the process's own quit (a signal) does not.
    struct AsksFirst : engine::Component {
        int asked = 0;
        bool OnCloseRequested() override { return ++asked > 0; }
    };
    auto* asks = world.CreateObject("AsksFirst")->AddComponent<AsksFirst>();
    Window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(asks->asked, 1);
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

// A login-like form: email, a field that cannot be used now, a masked password, a note that is
// written over several lines, and the main button.
TEST_F(EventPumpTest, TabMovesAlongTheFormAndReturnPressesItsMainButton) {
    auto* root = world.CreateObject("form");
    auto add = [&](const char* name) {
        return world.CreateObject(name, root)->AddComponent<engine::InputField>();
    };
    engine::InputField* email = add("inputEmail");
    engine::InputField* locked = add("inputLocked");
    locked->interactable = false;
    engine::InputField* password = add("inputPassword");
    password->contentType = engine::InputField::ContentType::Password;
    engine::InputField* note = add("inputNote");
    note->multiLine = true;
    auto* button = world.CreateObject("btnLogin", root)->AddComponent<engine::Button>();
    int presses = 0;
    button->onClick.AddListener([&] { ++presses; });
    auto* form = root->AddComponent<engine::FormNavigation>();
    form->fields = {email, locked, password, note};
    form->mainButton = button;
    engine::Selectable::ClearFocus(world);

    // From no focus Tab starts at the first field; typed text goes to the field Tab moved to.
    Press(SDLK_TAB);
    EXPECT_TRUE(email->IsFocused() && email->IsEditing());
    Typed("ana@orbital.pt");
    Press(SDLK_TAB);
    EXPECT_TRUE(password->IsFocused() && password->IsEditing()) << "the locked field is skipped";
    EXPECT_FALSE(email->IsEditing());
    Typed("segredo");
    EXPECT_EQ(email->GetText(), "ana@orbital.pt");
    EXPECT_EQ(password->GetText(), "segredo");
    // Shift+Tab goes back; Tab from the last field wraps to the first.
    Press(SDLK_TAB, true);
    EXPECT_TRUE(email->IsFocused());
    Press(SDLK_TAB, true);
    EXPECT_TRUE(note->IsFocused());
    Press(SDLK_TAB);
    EXPECT_TRUE(email->IsFocused());

    // Return in a single-line field presses the main button once; in the note it is a line.
    Press(SDLK_TAB);
    Press(SDLK_RETURN);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button->IsFocused());
    Press(SDLK_TAB, true);
    EXPECT_TRUE(note->IsFocused()) << "from outside the fields Shift+Tab starts at the last";
    Typed("a");
    Press(SDLK_RETURN);
    Typed("b");
    EXPECT_EQ(note->GetText(), "a\nb");
    EXPECT_EQ(presses, 1);
    // With nothing focused Return still goes to the shown form; a button that cannot be pressed
    // now (a request waits) is not pressed.
    engine::Selectable::ClearFocus(world);
    Press(SDLK_KP_ENTER);
    EXPECT_EQ(presses, 2);
    button->interactable = false;
    Press(SDLK_TAB);
    Press(SDLK_RETURN);
    EXPECT_EQ(presses, 2);
    // A hidden form takes no keys.
    root->SetActive(false);
    engine::Selectable::ClearFocus(world);
    Press(SDLK_TAB);
    EXPECT_EQ(engine::Selectable::Focused(world), nullptr);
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
