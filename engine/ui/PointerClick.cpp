// Scripted clicks through the pointer's hit test.
#include "engine/ui/PointerClick.h"

#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

std::string Where(Vector2f p) {
    return "(" + std::to_string(int(std::lround(p.x))) + ", " +
           std::to_string(int(std::lround(p.y))) + ")";
}

// What a person sees over the control: the object a hit belongs to, and its control's.
std::string Describe(const UiHit& hit) {
    const GameObject* source = hit.source.Get();
    std::string name = source ? "\"" + source->Name() + "\"" : "something";
    if (hit.kind != UiHit::Kind::Widget) return "the open list of " + name;
    const Selectable* control = hit.target.Get();
    if (control && &control->GetGameObject() != source)
        name += " (part of \"" + control->GetGameObject().Name() + "\")";
    return name;
}

}  // namespace

Selectable* PointerClick::ControlOf(const GameObject& object) {
    Selectable* control = object.GetComponent<Button>();
    if (!control) control = object.GetComponent<Toggle>();
    if (!control) control = object.GetComponent<InputField>();
    if (!control) control = object.GetComponent<Dropdown>();
    return control;
}

void PointerClick::Reset() {
    if (pressed_) ui_.Reset();
    pressed_ = false;
    target_.Reset();
}

Result<bool> PointerClick::Step(World& world, GameObject& object, const std::string& name) {
    Result<bool> r = pressed_ ? Release(world, name) : Press(world, object, name);
    if (!r || *r) Reset();
    return r;
}

Result<bool> PointerClick::Press(World& world, GameObject& object, const std::string& name) {
    auto fail = [&](const std::string& why) { return Result<bool>::Fail(name + " " + why); };
    Selectable* control = ControlOf(object);
    if (!control) return fail("has nothing to click (no button, toggle, input or dropdown)");
    if (!object.ActiveInHierarchy() || !control->Enabled()) return fail("is hidden");
    if (!control->interactable) return fail("is disabled (not interactable)");
    if (!control->IsInteractable()) return fail("cannot be used now (its scene is being left)");

    // The screen as the next frame shows it: laid out, then the pointer's reach.
    LayoutRebuilder::RebuildAll(world);
    hits_.Build(world, Canvas::ScreenSize(), &object);
    std::optional<UiHitList::Box> area = hits_.WatchedArea();
    if (!area) return fail("is not on a shown canvas");
    if (area->Empty())
        return fail("is outside its viewport (scroll-to " + name + " brings it into view)");
    bool reachable = false;
    for (const UiHit& hit : hits_.Hits())
        if (hit.kind == UiHit::Kind::Widget && hit.target.Get() == control) reachable = true;
    if (!reachable) return fail("is not hit-testable (nothing of it takes the pointer)");

    at_ = area->Centre();
    const UiHit* top = hits_.TopAt(at_);
    bool ownList = top && top->kind == UiHit::Kind::DropdownBlocker && top->target.Get() == control;
    if (!top || (top->target.Get() != control && !ownList))
        return fail("is covered at " + Where(at_) + " by " +
                    (top ? Describe(*top) : std::string("nothing that takes the pointer")));
    if (top->kind == UiHit::Kind::DropdownOption)
        return fail("is covered at " + Where(at_) + " by its own open list");

    ui_.PointerMove(at_, hits_.Hits());
    Selectable* pressed = ui_.PointerDown(at_, hits_.Hits());
    if (ownList) return Result<bool>::Ok(true);  // the press closed its list, as a person's does
    if (pressed != control) return fail("did not take the press at " + Where(at_));
    pressed_ = true;
    target_ = Handle<Selectable>(control);
    return Result<bool>::Ok(false);
}

Result<bool> PointerClick::Release(World& world, const std::string& name) {
    LayoutRebuilder::RebuildAll(world);
    hits_.Build(world, Canvas::ScreenSize());
    bool clicked = ui_.PointerUp(at_, hits_.Hits());
    if (clicked) return Result<bool>::Ok(true);
    if (!target_.Get()) return Result<bool>::Fail(name + " went away before the release");
    const UiHit* top = hits_.TopAt(at_);
    return Result<bool>::Fail(
        name + " did not take the click: at the release " + Where(at_) + " lies " +
        (top ? Describe(*top) : std::string("nothing that takes the pointer")));
}

}  // namespace engine
