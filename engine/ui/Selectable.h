// The base of widgets a person uses (buttons, inputs, toggles, dropdowns, sliders): the
// interactable flag, the state tints, and the focus (one focused control per world).
//
// The renderer tells a selectable when the pointer is over it or pressing it; with the
// ColorTint transition it multiplies targetGraphic's colour by CurrentTint().
#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color selected{0.96f, 0.96f, 0.96f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    // Every state tint set to `c`, multiplier and fade kept.
    void SetAll(Color c) { normal = highlighted = pressed = selected = disabled = c; }
};

class Selectable : public Component {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Handle<Graphic> targetGraphic;
    UiEvent<> onSelect;
    UiEvent<> onDeselect;

    // What a person can use: interactable, enabled, on a shown object of a live scene.
    bool IsInteractable() const;

    // Makes this the focused control (the one keys and typed text go to).
    void Select();
    bool IsFocused() const;
    // The focused control of `world`, if any.
    static Selectable* Focused(const World& world);
    // Leaves `world`'s UI with no focused control.
    static void ClearFocus(World& world);

    // The pointer's state over this control, as the renderer sees it.
    void SetPointerState(bool hovered, bool pressed);
    bool Hovered() const { return hovered_; }
    bool Pressed() const { return pressed_; }
    // The tint for the current state (times the multiplier); white without a transition.
    Color CurrentTint() const;

protected:
    // Focus arrives or leaves.
    virtual void OnFocus() {}
    virtual void OnBlur() {}
    // A control that goes away or is hidden loses the focus; overrides call this one.
    void OnDisable() override;

private:
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace engine
