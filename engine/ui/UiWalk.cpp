/*
 * Answers small yes/no and lookup questions about one object at a time for a walk down a canvas.
 * It holds no state and changes nothing, so the calls can come in any order, and callers that ask
 * the same question of an unchanged object get the same answer.
 */
#include "engine/ui/UiWalk.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::uiwalk {

bool Enters(const GameObject& object, bool isRoot) {
    return object.ActiveSelf() && (isRoot || !object.GetComponent<Canvas>());
}

Selectable* FirstEnabledControl(const GameObject& object) {
    Selectable* found = nullptr;
    // Without building a list: this runs once per object a frame.
    object.ForEachComponent([&](Component& c) {
        auto* s = dynamic_cast<Selectable*>(&c);
        // Returning true moves on to the next component and false ends the walk, so a disabled
        // control does not hide an enabled one after it.
        if (!s || !s->Enabled()) return true;
        found = s;
        return false;
    });
    return found;
}

ScrollView* EnabledScrollView(const GameObject& object) {
    ScrollView* view = object.GetComponent<ScrollView>();
    return view && view->Enabled() ? view : nullptr;
}

bool ClipsChildren(const RectTransform* rect, const ScrollView* scroll, const ScrollView* own) {
    if (!rect || !scroll) return false;
    const RectTransform* viewport = scroll->viewport.Get();
    // A named viewport decides alone, so the scroll view's own object does not clip when the
    // viewport is another rectangle.
    return viewport ? viewport == rect : own != nullptr;
}

bool HasOwnGraphic(const Selectable& control) {
    return control.targetGraphic.Get() || control.GetGameObject().GetComponent<Graphic>();
}

bool DrawnAsWidget(const Selectable& control) {
    if (auto* button = dynamic_cast<const Button*>(&control)) return !HasOwnGraphic(*button);
    return dynamic_cast<const InputField*>(&control) || dynamic_cast<const Toggle*>(&control) ||
           dynamic_cast<const Dropdown*>(&control) || dynamic_cast<const Slider*>(&control);
}

}  // namespace engine::uiwalk
