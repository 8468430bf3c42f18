// Toggle group exclusivity.
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

// Keeps raw pointers to its toggles in the order they registered, and enforces exclusivity by
// calling their setters. Those setters call back into the group and may run handlers, so the loops
// that switch toggles off walk a copy of the list.
void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(toggles_, t);
}

void ToggleGroup::OnDestroy() {
    toggles_.clear();  // the toggles' handles to this group read absent from now on
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto* t : toggles_)
        if (t->IsOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (auto* t : toggles_)
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // The toggle in `on` must already read as on: switching off the others then finds
    // AnyTogglesOn() true, so Toggle::Set does not turn one of them back on.
    for (auto* t : std::vector<Toggle*>(toggles_))
        if (t != on && t->IsOn()) {
            if (notify)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    // Without this, Toggle::Set would turn the last one back on.
    allowSwitchOff = true;
    for (auto* t : std::vector<Toggle*>(toggles_)) {
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->SetIsOn(true);
        return;
    }
    auto on = ActiveToggles();
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

}  // namespace engine
