// A click placed as a person's pointer places it: at the centre of the control's visible
// rectangle, pressed in one frame and released in the next, through UiInteraction over the hit
// list the screen has at that moment. Where a person's click would not reach the control it
// fails and says why: hidden, disabled, outside its scroll view's viewport, not hit-testable, or
// covered by what lies over it. Bringing a control into view is the scroll's job, not the
// click's.
#pragma once
#include <string>

#include "engine/core/Result.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UiHitList.h"
#include "engine/ui/UiInteraction.h"

namespace engine {

class GameObject;
class World;

class PointerClick {
public:
    // Call once a frame (after the world's step) until it is done: the first call presses, the
    // next releases. True once the control took the click; `name` is for the messages.
    Result<bool> Step(World& world, GameObject& object, const std::string& name);
    // Chooses option `option` of `object`'s dropdown as a person does: a click opens the list, the
    // wheel over it brings the row into the rows shown, a click on the row picks it. Call once a
    // frame until it is done.
    Result<bool> Choose(World& world, GameObject& object, int option, const std::string& name);
    // A press waits for its release.
    bool Pressing() const { return pressed_; }
    // Forgets a press in progress (a step that ended some other way).
    void Reset();

    // The control a click on `object` is for: its button, toggle, input or dropdown.
    static Selectable* ControlOf(const GameObject& object);

private:
    Result<bool> Press(World& world, GameObject& object, const std::string& name);
    Result<bool> Release(World& world, const std::string& name);
    void Lay(World& world, const GameObject* watch = nullptr);

    UiHitList hits_;
    UiInteraction ui_;
    bool pressed_ = false;
    Vector2f at_;
    Handle<Selectable> target_;
    int wheeledFrom_ = -1;  // the first row shown before the last wheel step (Choose)
};

}  // namespace engine
