// An on/off control, alone or in a ToggleGroup. SetIsOn is code's call; Click is a person's
// (it flips the state, as far as the group allows).
#pragma once
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;
    // Looks: the box and its check mark.
    Color checkColor{0.2f, 0.2f, 0.2f, 1};

    bool IsOn() const { return isOn_; }
    // Switches the toggle; in a group that forbids all off, the last one on stays on, and one
    // switched on switches the others off. onValueChanged when the state changed.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    // A person's click: flips the state; false when not interactable.
    bool Click();

    ToggleGroup* Group() const { return group_.Get(); }
    // Joins `group` (nullptr: leaves the current one); a toggle that is on switches the group's
    // others off.
    void SetGroup(ToggleGroup* group);
    // The first label among the children (hidden ones included).
    Text* Label() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

}  // namespace engine
