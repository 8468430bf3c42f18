// Interactability, focus and state tints.
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// Keeps one focused control for the whole UI in a function-local static handle, and derives each
// control's tint from its interactable, pointer and focus state. Select stores the new focus
// before it tells the old control, so a handler that asks Focused() already sees the newcomer;
// ClearFocus empties the handle in the same order. Disabling a focused control goes through
// ClearFocus too.
Handle<Selectable>& FocusedHandle() {
    static Handle<Selectable> focused;
    return focused;
}
}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && !GetGameObject().Frozen();
}

Selectable* Selectable::Focused() {
    return FocusedHandle().Get();
}

void Selectable::Select() {
    Selectable* old = Focused();
    if (old == this) return;
    FocusedHandle() = Handle<Selectable>(this);
    if (old) {
        old->OnBlur();
        old->onDeselect.Invoke();
    }
    // The old control's handlers may have moved the focus on already.
    if (Focused() != this) return;
    OnFocus();
    onSelect.Invoke();
}

void Selectable::ClearFocus() {
    Selectable* old = Focused();
    FocusedHandle().Reset();
    if (old) {
        old->OnBlur();
        old->onDeselect.Invoke();
    }
}

void Selectable::SetPointerState(bool hovered, bool pressed) {
    hovered_ = hovered;
    pressed_ = pressed;
}

Color Selectable::CurrentTint() const {
    if (transition == Transition::None) return Color::White();
    // The first match wins: a control both pressed and hovered gets the pressed tint, and the
    // focus tint shows only without the pointer.
    Color c = !IsInteractable() ? colors.disabled
              : pressed_        ? colors.pressed
              : hovered_        ? colors.highlighted
              : IsFocused()     ? colors.selected
                                : colors.normal;
    float m = colors.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::OnDisable() {
    hovered_ = pressed_ = false;
    if (IsFocused()) ClearFocus();
}

}  // namespace engine
