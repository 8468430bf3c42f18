// Turns the window's SDL events into the engine's input (keys, axes' keys, mouse, wheel,
// touches), the UI's pointer and editing keys, and the world's application events (focus,
// minimised and restored as background and foreground, quit).
#pragma once
#include <SDL.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/UiHit.h"

namespace engine {

class UiInteraction;
class World;

class EventPump {
public:
    EventPump(Input& input, UiInteraction& ui);

    // Starts a frame's touches: ended ones leave, the others stand still until they move.
    void BeginFrame();
    void Handle(const SDL_Event& event, World& world, const std::vector<UiHit>& hits,
                SDL_Window* window);
    // After the frame's events: hands the touches to the input, applies pointer lock, and asks
    // for typed text only while an input is being edited.
    void EndFrame();

    static Key KeyFor(SDL_Scancode scancode);
    // SDL's buttons (1 left, 2 middle, 3 right) as the input's (0 left, 1 right, 2 middle).
    static int MouseButtonFor(int sdlButton);

private:
    void HandleWindowEvent(const SDL_WindowEvent& e, World& world);
    void HandleKey(const SDL_KeyboardEvent& e, bool down);
    void HandleFinger(const SDL_TouchFingerEvent& e, SDL_Window* window);

    struct Finger {
        SDL_FingerID id;
        Touch touch;
    };

    Input& input_;
    UiInteraction& ui_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    bool minimised_ = false;
    bool textInput_ = false;
    bool pointerLocked_ = false;
};

}  // namespace engine
