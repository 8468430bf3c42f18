// A person's pointer and keys on the widget model: presses, releases and drags over what the
// pointer can reach (UiHit, from UiHitList), the wheel over scroll views, and editing keys and
// typed text for the focused input. The window feeds it a mouse's events; the drive script's
// clicks come through it too. It makes the widgets' own calls (Click, Activate, TypeText,
// DragTo, Choose, Scroll, Drag).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Vector2f.h"
#include "engine/ui/UiHit.h"

namespace engine {

class InputField;
class World;

class UiInteraction {
public:
    enum class EditKey { Backspace, Delete, Left, Right, Home, End, Return, Escape, SelectAll };

    // The world whose focused control the keys and typed text go to; its user sets it before
    // feeding events (nullptr: none, nothing is focused).
    void SetWorld(World* world) { world_ = world; }

    // Pointer positions are window pixels, y down.
    // Down: the control pressed, or nullptr when the press reached none (a blocker, nothing, a
    // control that cannot be used now). Up: whether the release clicked the control pressed
    // (a button, toggle or dropdown clicked, a list row chosen).
    Selectable* PointerDown(Vector2f p, const std::vector<UiHit>& hits);
    void PointerMove(Vector2f p, const std::vector<UiHit>& hits);
    bool PointerUp(Vector2f p, const std::vector<UiHit>& hits);
    // Wheel steps over the scroll view under the pointer; y > 0 is away from the user.
    void Wheel(Vector2f p, Vector2f steps, const std::vector<UiHit>& hits);

    // Keys and text for the input being edited; false when none is.
    bool EditKeyPressed(EditKey key, bool shift);
    bool TypeText(std::string_view utf8);
    // Tab (backwards with Shift): the focus moves along the current form's fields. False when
    // no form takes it.
    bool TabPressed(bool shift);
    // Return: a line break in a multi-line input; otherwise the edited input submits, and the
    // form that holds it (or holds the focus, or the shown form when nothing has it) presses its
    // main button; a focused button outside any form is pressed. False when nothing took it.
    bool ReturnPressed(bool shift);
    // The selected text of the input being edited (nothing for a masked one).
    std::string SelectedText() const;
    // An input is being edited (the window then asks for typed text).
    bool Editing() const { return EditedInput() != nullptr; }

    // Forgets presses and hovers (a scene change).
    void Reset();

    // How far a press must move before it scrolls instead of clicking, in pixels.
    static constexpr float kDragThreshold = 10;

private:
    static const UiHit* TopHit(Vector2f p, const std::vector<UiHit>& hits);
    InputField* EditedInput() const;
    Selectable* Focused() const;
    void ClearFocus();
    void SetHover(Selectable* over);

    World* world_ = nullptr;
    Handle<Selectable> pressed_;
    Handle<Selectable> hovered_;
    Handle<ScrollView> dragScroll_;
    UiHit pressedHit_;
    int pressedOption_ = -1;
    bool down_ = false;
    bool dragging_ = false;
    Vector2f pressAt_, last_;
};

}  // namespace engine
