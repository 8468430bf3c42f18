// Input as the game reads it: keys (held, pressed and released this frame), the named axes
// "Horizontal", "Vertical" and "Mouse X", mouse buttons and position, touches, two on-screen
// joysticks and pointer lock. The window, the drive script and tests feed it through the same
// calls; a frame service (InputService) calls BeginFrame once a frame, at its start.
//
// What is fed between two BeginFrame calls is what the next frame sees as pressed or released
// this frame, so input that arrives after a frame's step (the drive script) is not lost, and a
// key pressed and released between two frames still reads as down and up in the next one.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/Clipboard.h"
#include "engine/input/Vector2f.h"

namespace engine {

enum class Key {
    Unknown,
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    Delete,
    Home,
    End,
    LeftShift,
    RightShift,
    Count
};

// Parses "w", "escape", "left", … (the drive script's key names, any letter case); Unknown when
// unknown.
Key KeyFromName(std::string_view name);
// The name KeyFromName reads ("w", "escape", …); "unknown" for Unknown.
std::string_view KeyName(Key key);

struct Touch {
    int id = 0;
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
    Vector2f position;       // window pixels, origin top left
    Vector2f deltaPosition;  // movement since the previous frame, window pixels
};

class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- reading
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    // "Horizontal" (A/D, Left/Right), "Vertical" (W/S, Down/Up): -1, 0 or 1 from keys, or a set
    // override (clamped to [-1, 1]); "Mouse X": mouse motion this frame (pixels scaled by 0.1), or
    // a set override. Other names: their override, else 0.
    float GetAxis(std::string_view name) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2f MousePosition() const;
    // Wheel movement this frame (steps; y > 0 is away from the user).
    Vector2f MouseScrollDelta() const;
    const std::vector<Touch>& Touches() const;
    // Deflection of on-screen joystick 0 (movement) or 1 (turning), each axis in [-1, 1]; other
    // indices read (0, 0).
    Vector2f Joystick(int index) const;
    bool PointerLocked() const;
    void SetPointerLocked(bool locked);

    // --- feeding
    // Starts a new frame: what was fed since the previous call becomes this frame's pressed and
    // released sets, mouse motion and wheel movement.
    void BeginFrame();
    void SetKey(Key key, bool down);
    void SetAxisOverride(std::string_view name, float value);
    void ClearAxisOverride(std::string_view name);
    void AddMouseMotion(float dx, float dy);
    void AddMouseScroll(float dx, float dy);
    void SetMousePosition(Vector2f position);
    void SetMouseButton(int button, bool down);
    void SetTouches(std::vector<Touch> touches);
    void SetJoystick(int index, Vector2f deflection);
    // Everything released and cleared, overrides and pointer lock included (tests).
    void Reset();

    // The run's clipboard (the window installs the system one).
    Clipboard& GetClipboard() { return clipboard_; }

private:
    Clipboard clipboard_;
    struct State;
    State& S() const { return *state_; }
    std::unique_ptr<State> state_;
};

}  // namespace engine
