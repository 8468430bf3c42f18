// Toggle state and group membership.
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// Switches a toggle under the rules of its group, and keeps the group's member list in step as the
// toggle is enabled, disabled or destroyed. Set stores the new state before it asks the group,
// because AnyTogglesOn reads that state through the list.
void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    bool before = isOn_;
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            // Changes something only when this was the last one on and all off is forbidden: the
            // state goes back to what it was, equals before, and no event is raised.
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    Select();
    SetIsOn(!isOn_);
    return true;
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = group_.Get()) old->Unregister(this);
    group_ = Handle<ToggleGroup>(group);
    if (!group || !IsActiveAndEnabled()) return;
    group->Register(this);
    if (isOn_ && group->IsActiveAndEnabled()) group->NotifyToggleOn(this, true);
}

Text* Toggle::Label() const {
    for (auto* child : GetGameObject().Children())
        if (auto* t = child->GetComponentInChildren<Text>(true)) return t;
    return nullptr;
}

void Toggle::OnEnable() {
    if (auto* g = group_.Get()) g->Register(this);
}

void Toggle::OnDisable() {
    if (auto* g = group_.Get()) g->Unregister(this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (auto* g = group_.Get()) g->Unregister(this);
}

}  // namespace engine
