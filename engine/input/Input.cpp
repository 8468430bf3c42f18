// Input state: held keys and buttons, per-frame edges double-buffered across BeginFrame,
// axes from keys or overrides, pointer, touches and joysticks.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <map>
#include <string>
#include <utility>

namespace engine {
namespace {

// Gathers fed input and answers the game's queries from one State object. Held keys, positions,
// touches and joysticks are written straight into the readable state, while presses, releases,
// motion and wheel steps collect in pending members. BeginFrame moves the pending members into the
// readable ones, so it has to run before a frame's reads; without it GetKeyDown never sees a
// press. Key names are translated both ways through one table.
constexpr int kKeys = int(Key::Count);
constexpr int kButtons = 5;

struct KeyNameEntry {
    std::string_view name;
    Key key;
};

// The first name of each key is the one KeyName gives.
constexpr KeyNameEntry kKeyNames[] = {
    {"w", Key::W},
    {"a", Key::A},
    {"s", Key::S},
    {"d", Key::D},
    {"up", Key::Up},
    {"down", Key::Down},
    {"left", Key::Left},
    {"right", Key::Right},
    {"escape", Key::Escape},
    {"esc", Key::Escape},
    {"space", Key::Space},
    {"return", Key::Return},
    {"enter", Key::Return},
    {"backspace", Key::Backspace},
    {"tab", Key::Tab},
    {"delete", Key::Delete},
    {"home", Key::Home},
    {"end", Key::End},
    {"left-shift", Key::LeftShift},
    {"leftshift", Key::LeftShift},
    {"shift", Key::LeftShift},
    {"right-shift", Key::RightShift},
    {"rightshift", Key::RightShift},
};

// Sizes are compared first because this form of std::equal takes its length from a alone. The
// casts are needed since tolower is undefined for negative char values.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

float Clamp1(float v) {
    return std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

Key KeyFromName(std::string_view name) {
    for (const auto& e : kKeyNames)
        if (SameLetters(e.name, name)) return e.key;
    return Key::Unknown;
}

// Several names may share a key, so table order decides: Key::Return gives "return", though
// KeyFromName also accepts "enter".
std::string_view KeyName(Key key) {
    for (const auto& e : kKeyNames)
        if (e.key == key) return e.name;
    return "unknown";
}

struct Input::State {
    // held changes as soon as SetKey runs; down and up are the current frame's edges, and the
    // pending pair collects those for the next.
    std::bitset<kKeys> held, down, up, pendingDown, pendingUp;
    std::bitset<kButtons> buttonsHeld, buttonsDown, buttonsUp, pendingButtonsDown, pendingButtonsUp;
    Vector2f motion, pendingMotion;
    Vector2f scroll, pendingScroll;
    Vector2f mousePosition;
    std::vector<Touch> touches;
    std::array<Vector2f, 2> joysticks{};
    std::map<std::string, float, std::less<>> overrides;
    bool pointerLocked = false;
};

Input::Input() : state_(std::make_unique<State>()) {}
Input::~Input() = default;

bool Input::GetKey(Key key) const {
    return key != Key::Unknown && S().held[size_t(key)];
}
bool Input::GetKeyDown(Key key) const {
    return key != Key::Unknown && S().down[size_t(key)];
}
bool Input::GetKeyUp(Key key) const {
    return key != Key::Unknown && S().up[size_t(key)];
}

// An override wins over keys and mouse, even when it is 0. Only the two key axes clamp it: 3 reads
// as 1 for "Horizontal" but as 3 for "Mouse X".
float Input::GetAxis(std::string_view name) const {
    const State& s = S();
    auto it = s.overrides.find(name);
    bool horizontal = name == "Horizontal", vertical = name == "Vertical";
    if (it != s.overrides.end()) return horizontal || vertical ? Clamp1(it->second) : it->second;
    auto pair = [&](Key negA, Key negB, Key posA, Key posB) {
        float v = 0;
        // Each direction counts once however many of its keys are held: A with Left gives -1, A
        // with D gives 0.
        if (GetKey(negA) || GetKey(negB)) v -= 1;
        if (GetKey(posA) || GetKey(posB)) v += 1;
        return v;
    };
    if (horizontal) return pair(Key::A, Key::Left, Key::D, Key::Right);
    if (vertical) return pair(Key::S, Key::Down, Key::W, Key::Up);
    if (name == "Mouse X") return s.motion.x * 0.1f;
    return 0;
}

bool Input::GetMouseButton(int b) const {
    return b >= 0 && b < kButtons && S().buttonsHeld[b];
}
bool Input::GetMouseButtonDown(int b) const {
    return b >= 0 && b < kButtons && S().buttonsDown[b];
}
bool Input::GetMouseButtonUp(int b) const {
    return b >= 0 && b < kButtons && S().buttonsUp[b];
}
Vector2f Input::MousePosition() const {
    return S().mousePosition;
}
Vector2f Input::MouseScrollDelta() const {
    return S().scroll;
}
const std::vector<Touch>& Input::Touches() const {
    return S().touches;
}

Vector2f Input::Joystick(int index) const {
    if (index < 0 || index >= int(S().joysticks.size())) return {};
    return S().joysticks[size_t(index)];
}

bool Input::PointerLocked() const {
    return S().pointerLocked;
}
void Input::SetPointerLocked(bool locked) {
    S().pointerLocked = locked;
}

void Input::BeginFrame() {
    State& s = S();
    // exchange publishes the pending set and empties it in one step; left filled, a single press
    // would read as new every frame.
    s.down = std::exchange(s.pendingDown, {});
    s.up = std::exchange(s.pendingUp, {});
    s.buttonsDown = std::exchange(s.pendingButtonsDown, {});
    s.buttonsUp = std::exchange(s.pendingButtonsUp, {});
    s.motion = std::exchange(s.pendingMotion, {});
    s.scroll = std::exchange(s.pendingScroll, {});
}

void Input::SetKey(Key key, bool down) {
    if (key == Key::Unknown || key == Key::Count) return;
    State& s = S();
    size_t i = size_t(key);
    if (s.held[i] == down) return;  // a repeat is not a new press
    // A press and release before the next BeginFrame leave held false yet mark both pending edges,
    // so GetKey misses the tap while GetKeyDown and GetKeyUp report it.
    s.held[i] = down;
    (down ? s.pendingDown : s.pendingUp)[i] = true;
}

void Input::SetAxisOverride(std::string_view name, float value) {
    S().overrides.insert_or_assign(std::string(name), value);
}

// With the override gone, GetAxis falls back to keys or mouse; a name without an override is
// ignored.
void Input::ClearAxisOverride(std::string_view name) {
    auto& o = S().overrides;
    if (auto it = o.find(name); it != o.end()) o.erase(it);
}

// Events add up: moves of 3 and 4 pixels before a frame give a motion of 7 and a "Mouse X" of 0.7.
void Input::AddMouseMotion(float dx, float dy) {
    S().pendingMotion += Vector2f{dx, dy};
}
void Input::AddMouseScroll(float dx, float dy) {
    S().pendingScroll += Vector2f{dx, dy};
}
void Input::SetMousePosition(Vector2f position) {
    S().mousePosition = position;
}

void Input::SetMouseButton(int b, bool down) {
    if (b < 0 || b >= kButtons) return;
    State& s = S();
    if (s.buttonsHeld[b] == down) return;
    s.buttonsHeld[b] = down;
    (down ? s.pendingButtonsDown : s.pendingButtonsUp)[b] = true;
}

void Input::SetTouches(std::vector<Touch> touches) {
    S().touches = std::move(touches);
}

// Axes are clamped separately, so (2, 2) becomes (1, 1), whose length still exceeds 1.
void Input::SetJoystick(int index, Vector2f d) {
    if (index < 0 || index >= int(S().joysticks.size())) return;
    S().joysticks[size_t(index)] = {Clamp1(d.x), Clamp1(d.y)};
}

// Pending edges go too, so nothing fed before the call surfaces in the next frame.
void Input::Reset() {
    *state_ = State{};
}

}  // namespace engine
