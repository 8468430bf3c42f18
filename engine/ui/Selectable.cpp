// Interactability, focus and state tints.
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && !GetGameObject().Frozen();
}

// Gives nullptr both when nothing has the focus and when the focused control is not a Selectable.
Selectable* Selectable::Focused(const World& world) {
    return dynamic_cast<Selectable*>(world.FocusedControl());
}

bool Selectable::IsFocused() const {
    return GetWorld().FocusedControl() == this;
}

void Selectable::Select() {
    World& world = GetWorld();
    Selectable* old = Focused(world);
    if (old == this) return;
    // The focus moves before the old control is told, so its handlers already see the new one as
    // focused.
    world.SetFocusedControl(this);
    if (old) {
        old->OnBlur();
        old->onDeselect.Invoke();
    }
    // The old control's handlers may have moved the focus on already.
    if (Focused(world) != this) return;
    OnFocus();
    onSelect.Invoke();
}

// Clears the focus before the callbacks run, so a handler that selects another control keeps its
// choice.
void Selectable::ClearFocus(World& world) {
    Selectable* old = Focused(world);
    world.SetFocusedControl(nullptr);
    if (old) {
        old->OnBlur();
        old->onDeselect.Invoke();
    }
}

void Selectable::SetPointerState(bool hovered, bool pressed) {
    hovered_ = hovered;
    pressed_ = pressed;
}

// The first state that holds wins: a control both hovered and pressed shows the pressed tint, and
// a disabled one ignores the pointer. The multiplier scales alpha too.
Color Selectable::CurrentTint() const {
    if (transition == Transition::None) return Color::White();
    Color c = !IsInteractable() ? colors.disabled
              : pressed_        ? colors.pressed
              : hovered_        ? colors.highlighted
              : IsFocused()     ? colors.selected
                                : colors.normal;
    float m = colors.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

// Drops the pointer state as well, so a control enabled again does not come back with a stale
// tint.
void Selectable::OnDisable() {
    hovered_ = pressed_ = false;
    if (IsFocused()) ClearFocus(GetWorld());
}

}  // namespace engine
