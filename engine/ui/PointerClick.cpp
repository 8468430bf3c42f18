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

// Rounds to whole units for the messages: (12.6, 40.2) reads "(13, 40)".
std::string Where(Vector2f p) {
    return "(" + std::to_string(int(std::lround(p.x))) + ", " +
           std::to_string(int(std::lround(p.y))) + ")";
}

// What a person sees over the control: the object a hit belongs to, and its control's.
std::string Describe(const UiHit& hit) {
    // The source is held by a handle and can be gone by now, so the name has a fallback.
    const GameObject* source = hit.source.Get();
    std::string name = source ? "\"" + source->Name() + "\"" : "something";
    if (hit.kind != UiHit::Kind::Widget) return "the open list of " + name;
    const Selectable* control = hit.target.Get();
    // The hit object can be a child of the control, such as its label; naming both tells the
    // reader which control is in the way.
    if (control && &control->GetGameObject() != source)
        name += " (part of \"" + control->GetGameObject().Name() + "\")";
    return name;
}

}  // namespace

// The first match in this order wins, so an object with both a button and a toggle is clicked as a
// button.
Selectable* PointerClick::ControlOf(const GameObject& object) {
    Selectable* control = object.GetComponent<Button>();
    if (!control) control = object.GetComponent<Toggle>();
    if (!control) control = object.GetComponent<InputField>();
    if (!control) control = object.GetComponent<Dropdown>();
    return control;
}

// The interaction is reset only while a press is outstanding. -1 equals no first row, so the next
// wheel step is not taken for a stuck one.
void PointerClick::Reset() {
    if (pressed_) ui_.Reset();
    pressed_ = false;
    target_.Reset();
    wheeledFrom_ = -1;
}

// Layout has to run before the hit list is built, as the hits are taken from the rectangles it
// places. `watch` is the object whose visible area WatchedArea reports afterwards.
void PointerClick::Lay(World& world, const GameObject* watch) {
    // The screen as the next frame shows it: laid out, then the pointer's reach.
    LayoutRebuilder::RebuildAll(world);
    hits_.Build(world, Canvas::ScreenSize(), watch);
}

// Each call does one thing and returns false while more is to come: press the dropdown, release,
// wheel as often as needed, press the row, release. Both clicks share pressed_, so after a release
// the dropdown's own state tells which of them has ended.
Result<bool> PointerClick::Choose(World& world, GameObject& object, int option,
                                  const std::string& name) {
    ui_.SetWorld(&world);
    auto* dropdown = object.GetComponent<Dropdown>();
    if (!dropdown) return Result<bool>::Fail(name + " is not a dropdown");
    if (pressed_) {
        Result<bool> r = Release(world, name);
        if (!r) {
            Reset();
            return r;
        }
        // The release that picked the row ends the choice; the one that opened the list does not.
        if (!dropdown->IsExpanded() && dropdown->Value() == option) {
            Reset();
            return Result<bool>::Ok(true);
        }
        pressed_ = false;
        return Result<bool>::Ok(false);
    }
    if (!dropdown->IsExpanded()) {
        Result<bool> opened = Press(world, object, name);
        if (!opened) Reset();
        return opened.ok() ? Result<bool>::Ok(false) : opened;
    }
    Lay(world);
    const UiHitList::OpenList* list = nullptr;
    for (const UiHitList::OpenList& open : hits_.OpenLists())
        if (open.dropdown == dropdown) list = &open;
    if (!list) return Result<bool>::Fail(name + "'s list did not open");
    // The rows shown are first to first + rows - 1: with first 3 and 5 rows, options 3 to 7 need
    // no wheel, and option 8 wheels down by one step.
    if (option < list->first || option >= list->first + list->rows) {
        // Out of the rows shown: a wheel step over the list towards it, as a person's.
        if (wheeledFrom_ == list->first) {
            Reset();
            return Result<bool>::Fail("option " + std::to_string(option) + " of " + name +
                                      " cannot be brought into its list");
        }
        wheeledFrom_ = list->first;
        ui_.Wheel(list->list.Centre(), {0, option < list->first ? 1.0f : -1.0f}, hits_.Hits());
        return Result<bool>::Ok(false);
    }
    // The middle of the option's row: with top 100, rows 30 high and first 3, option 5 lies at 100
    // + 30 * 2.5 = 175.
    at_ = {list->list.Centre().x,
           list->top + list->rowHeight * (float(option - list->first) + 0.5f)};
    const UiHit* top = hits_.TopAt(at_);
    if (!top || top->kind != UiHit::Kind::DropdownOption || top->option != option) {
        Reset();
        return Result<bool>::Fail("option " + std::to_string(option) + " of " + name +
                                  " is covered at " + Where(at_));
    }
    ui_.PointerMove(at_, hits_.Hits());
    ui_.PointerDown(at_, hits_.Hits());
    pressed_ = true;
    target_ = Handle<Selectable>(dropdown);
    return Result<bool>::Ok(false);
}

// A false result means the press is held and the next call releases it. Success and failure both
// end in Reset, so the next Step starts with a new press.
Result<bool> PointerClick::Step(World& world, GameObject& object, const std::string& name) {
    ui_.SetWorld(&world);
    Result<bool> r = pressed_ ? Release(world, name) : Press(world, object, name);
    if (!r || *r) Reset();
    return r;
}

// Tests the control's own state first, then lays out the screen to see what a pointer would meet.
// Returns false when the press is held for Release, and true only when the press alone finished
// the job.
Result<bool> PointerClick::Press(World& world, GameObject& object, const std::string& name) {
    auto fail = [&](const std::string& why) { return Result<bool>::Fail(name + " " + why); };
    Selectable* control = ControlOf(object);
    if (!control) return fail("has nothing to click (no button, toggle, input or dropdown)");
    if (!object.ActiveInHierarchy() || !control->Enabled()) return fail("is hidden");
    if (!control->interactable) return fail("is disabled (not interactable)");
    // The flag, the visibility and the enabled state passed above; IsInteractable also refuses a
    // frozen object.
    if (!control->IsInteractable()) return fail("cannot be used now (its scene is being left)");

    Lay(world, &object);
    std::optional<UiHitList::Box> area = hits_.WatchedArea();
    if (!area) return fail("is not on a shown canvas");
    if (area->Empty())
        return fail("is outside its viewport (scroll-to " + name + " brings it into view)");
    // Looks for the control anywhere in the hit list, so that one which takes no pointer at all is
    // told apart from one that is merely covered.
    bool reachable = false;
    for (const UiHit& hit : hits_.Hits())
        if (hit.kind == UiHit::Kind::Widget && hit.target.Get() == control) reachable = true;
    if (!reachable) return fail("is not hit-testable (nothing of it takes the pointer)");

    at_ = area->Centre();
    const UiHit* top = hits_.TopAt(at_);
    // While a dropdown's list is open, its blocker can lie over the dropdown itself. That hit
    // counts as the control's own, not as a cover.
    bool ownList = top && top->kind == UiHit::Kind::DropdownBlocker && top->target.Get() == control;
    if (!top || (top->target.Get() != control && !ownList))
        return fail("is covered at " + Where(at_) + " by " +
                    (top ? Describe(*top) : std::string("nothing that takes the pointer")));
    // An option row of the control's own list also has the control as its target, so it passes the
    // test above and needs this one.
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

// Lays out again because the screen may have changed since the press, but releases at the same
// point: a control that moved from under at_ loses the click, and the message names what lies
// there now.
Result<bool> PointerClick::Release(World& world, const std::string& name) {
    Lay(world);
    bool clicked = ui_.PointerUp(at_, hits_.Hits());
    if (clicked) return Result<bool>::Ok(true);
    if (!target_.Get()) return Result<bool>::Fail(name + " went away before the release");
    const UiHit* top = hits_.TopAt(at_);
    return Result<bool>::Fail(
        name + " did not take the click: at the release " + Where(at_) + " lies " +
        (top ? Describe(*top) : std::string("nothing that takes the pointer")));
}

}  // namespace engine
