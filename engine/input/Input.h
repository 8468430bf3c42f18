// Input as the game reads it: keys (held, pressed and released this frame), the named axes
// "Horizontal", "Vertical" and "Mouse X", mouse buttons and position, touches, two on-screen
// joysticks and pointer lock. The window, the drive script and tests feed it through the same
// calls; a frame service calls BeginFrame once a frame.
#pragma once
#include <string_view>
#include <vector>

namespace engine {

enum class Key {
    Unknown, W, A, S, D, Up, Down, Left, Right, Escape, Space, Return, Backspace, Tab, Delete,
    Home, End, LeftShift, RightShift, Count
};

// Parses "w", "escape", "left", … (the drive script's key names); Unknown when unknown.
Key KeyFromName(std::string_view name);

struct Vector2f {
    float x = 0, y = 0;
};

struct Touch {
    int id = 0;
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
    Vector2f position;  // window pixels, origin top left
};

class Input {
public:
    static Input& Current();

    // --- reading
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    // "Horizontal" (A/D, Left/Right), "Vertical" (W/S, Down/Up): -1, 0 or 1 from keys, or a set
    // override; "Mouse X": mouse motion this frame (pixels scaled by 0.1). Unknown names: 0.
    float GetAxis(std::string_view name) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2f MousePosition() const;
    const std::vector<Touch>& Touches() const;
    // Deflection of on-screen joystick 0 (movement) or 1 (turning), each axis in [-1, 1].
    Vector2f Joystick(int index) const;
    bool PointerLocked() const;
    void SetPointerLocked(bool locked);

    // --- feeding
    // Starts a new frame: pressed/released-this-frame sets and mouse motion are cleared.
    void BeginFrame();
    void SetKey(Key key, bool down);
    void SetAxisOverride(std::string_view name, float value);
    void ClearAxisOverride(std::string_view name);
    void AddMouseMotion(float dx, float dy);
    void SetMousePosition(Vector2f position);
    void SetMouseButton(int button, bool down);
    void SetTouches(std::vector<Touch> touches);
    void SetJoystick(int index, Vector2f deflection);
    // Everything released and cleared (tests).
    void Reset();

private:
    struct State;
    State& S() const;
};

}  // namespace engine
