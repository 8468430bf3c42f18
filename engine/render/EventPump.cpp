// SDL event mapping.
#include "engine/render/EventPump.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/UiInteraction.h"

namespace engine {

// Routes SDL events to three receivers: the input's state, the UI's pointer and editing calls, and
// the world's application events. A frame runs BeginFrame, then Handle for each event, then
// EndFrame; the finger list lives across frames and its phases rely on that order. Handle
// dispatches by event type and leaves window, key and finger events to helpers. EndFrame compares
// what the input and the UI now want with the remembered lock and text-input flags, so SDL is
// called only on a change; the text flag starts from SDL's real state, since text input may
// already be on.
EventPump::EventPump(Input& input, UiInteraction& ui)
    : input_(input), ui_(ui), textInput_(SDL_IsTextInputActive() == SDL_TRUE) {}

// Maps physical key positions, so W, A, S and D stay in the same place on any keyboard layout; a
// key not listed gives Unknown.
Key EventPump::KeyFor(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;  // a phone's back button
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        default:
            return Key::Unknown;
    }
}

// The side buttons X1 and X2 become 3 and 4; anything beyond them gives -1.
int EventPump::MouseButtonFor(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

void EventPump::BeginFrame() {
    // Ended fingers are removed here and not on release, so that EndFrame can hand their Ended
    // phase to the input first.
    std::erase_if(fingers_, [](const Finger& f) { return f.touch.phase == Touch::Phase::Ended; });
    for (Finger& f : fingers_) f.touch.phase = Touch::Phase::Stationary;
}

void EventPump::Handle(const SDL_Event& e, World& world, const std::vector<UiHit>& hits,
                       SDL_Window* window) {
    // Set before the dispatch because the UI calls below pass no world of their own.
    ui_.SetWorld(&world);
    switch (e.type) {
        case SDL_QUIT:
            // Closing the last window normally makes SDL send a quit as well, so one may already
            // be pending; it is not requested twice.
            if (!world.QuitRequested()) world.RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            world.PostAppEvent(AppEvent::Background);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            world.PostAppEvent(AppEvent::Foreground);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window, world);
            break;
        case SDL_MOUSEMOTION: {
            Vector2f p{float(e.motion.x), float(e.motion.y)};
            input_.SetMousePosition(p);
            input_.AddMouseMotion(float(e.motion.xrel), float(e.motion.yrel));
            // Under pointer lock the motion still reaches the input, but the UI is left out, as it
            // is for left presses below.
            if (!pointerLocked_) ui_.PointerMove(p, hits);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vector2f p{float(e.button.x), float(e.button.y)};
            input_.SetMousePosition(p);
            input_.SetMouseButton(MouseButtonFor(e.button.button), down);
            if (e.button.button == SDL_BUTTON_LEFT && !pointerLocked_) {
                if (down)
                    ui_.PointerDown(p, hits);
                else
                    ui_.PointerUp(p, hits);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel (natural scrolling) reports the opposite sign: a preciseY of -1
            // becomes 1 here, so both settings give the same direction.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            float x = e.wheel.preciseX * sign, y = e.wheel.preciseY * sign;
            input_.AddMouseScroll(x, y);
            // The position is the one the input holds, which the motion and button cases keep
            // current.
            Vector2f p = input_.MousePosition();
            ui_.Wheel(p, {x, y}, hits);
            break;
        }
        case SDL_KEYDOWN:
            HandleKey(e.key, true);
            break;
        case SDL_KEYUP:
            HandleKey(e.key, false);
            break;
        case SDL_TEXTINPUT:
            ui_.TypeText(e.text.text);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(e.tfinger, window);
            break;
        default:
            break;
    }
}

void EventPump::HandleWindowEvent(const SDL_WindowEvent& e, World& world) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            world.PostAppEvent(AppEvent::FocusGained);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            world.PostAppEvent(AppEvent::FocusLost);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Background is posted only on the change to minimised, so a repeated event adds
            // nothing.
            if (!minimised_) world.PostAppEvent(AppEvent::Background);
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // SDL also sends restored when a maximised window returns to normal size; without the
            // flag that would post a Foreground with no Background before it.
            if (minimised_) world.PostAppEvent(AppEvent::Foreground);
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (!world.QuitRequested()) world.RequestClose();
            break;
        default:
            break;
    }
}

void EventPump::HandleKey(const SDL_KeyboardEvent& e, bool down) {
    // The key state goes by scancode (position), while the editing below goes by keysym (the
    // layout's letter), so Ctrl+A follows the letter printed on the key.
    input_.SetKey(KeyFor(e.keysym.scancode), down);
    // Editing acts on presses only. The event's repeat flag is not checked, so holding Backspace
    // keeps sending the edit key.
    if (!down) return;
    const bool shift = (e.keysym.mod & KMOD_SHIFT) != 0;
    // The GUI modifier counts as Ctrl, which makes Command shortcuts work on a Mac.
    const bool ctrl = (e.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    using K = UiInteraction::EditKey;
    switch (e.keysym.sym) {
        case SDLK_BACKSPACE:
            ui_.EditKeyPressed(K::Backspace, shift);
            break;
        case SDLK_DELETE:
            ui_.EditKeyPressed(K::Delete, shift);
            break;
        case SDLK_LEFT:
            ui_.EditKeyPressed(K::Left, shift);
            break;
        case SDLK_RIGHT:
            ui_.EditKeyPressed(K::Right, shift);
            break;
        case SDLK_HOME:
            ui_.EditKeyPressed(K::Home, shift);
            break;
        case SDLK_END:
            ui_.EditKeyPressed(K::End, shift);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            ui_.ReturnPressed(shift);
            break;
        case SDLK_TAB:
            ui_.TabPressed(shift);
            break;
        case SDLK_ESCAPE:
            ui_.EditKeyPressed(K::Escape, shift);
            break;
        case SDLK_a:
            if (ctrl) ui_.EditKeyPressed(K::SelectAll, shift);
            break;
        case SDLK_c:
        case SDLK_x:
            if (ctrl) {
                std::string selected = ui_.SelectedText();
                // With nothing selected the clipboard keeps its old content. Cut is a copy
                // followed by the Delete edit key, in that order because the text must be read
                // before it goes.
                if (!selected.empty()) {
                    input_.GetClipboard().SetText(selected);
                    if (e.keysym.sym == SDLK_x) ui_.EditKeyPressed(K::Delete, false);
                }
            }
            break;
        case SDLK_v:
            if (ctrl && ui_.Editing()) {
                std::string text = input_.GetClipboard().GetText();
                if (!text.empty()) ui_.TypeText(text);
            }
            break;
        default:
            break;
    }
}

void EventPump::HandleFinger(const SDL_TouchFingerEvent& e, SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // SDL gives finger positions as fractions of the window: x = 0.5 in a window 720 wide becomes
    // 360.
    Vector2f p{e.x * float(w), e.y * float(h)};
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.id == e.fingerId; });
    if (e.type == SDL_FINGERDOWN) {
        // A finger already in the list keeps its entry, so no SDL finger id is held twice.
        if (it != fingers_.end()) return;
        // The smallest id no finger on the screen uses.
        int id = 0;
        // With ids 0 and 2 in use the new finger gets 1. A finger that ended this frame still
        // holds its id until the next BeginFrame.
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [id](const Finger& f) { return f.touch.id == id; }))
            ++id;
        fingers_.push_back({e.fingerId, Touch{id, Touch::Phase::Began, p}});
        return;
    }
    // Motion or release of a finger whose press was never recorded is ignored.
    if (it == fingers_.end()) return;
    it->touch.position = p;
    // A finger that moves in the frame it landed stays Began, so the move does not hide the start
    // of the touch; its position is updated all the same.
    if (e.type == SDL_FINGERUP)
        it->touch.phase = Touch::Phase::Ended;
    else if (it->touch.phase != Touch::Phase::Began)
        it->touch.phase = Touch::Phase::Moved;
}

void EventPump::EndFrame() {
    touches_.clear();
    for (const Finger& f : fingers_) touches_.push_back(f.touch);
    input_.SetTouches(touches_);

    bool lock = input_.PointerLocked();
    if (lock != pointerLocked_) {
        if (SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE) != 0)
            Log::Warning(std::string("[WindowService] pointer lock unavailable: ") +
                         SDL_GetError());
        // Recorded even when SDL refuses, so the warning comes once per change and not every
        // frame.
        pointerLocked_ = lock;
    }
    bool wantText = ui_.Editing();
    if (wantText != textInput_) {
        if (wantText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        textInput_ = wantText;
    }
}

}  // namespace engine
