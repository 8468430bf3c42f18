// Toggles of which at most one is on; unless allowSwitchOff, exactly one stays on once the group
// has toggles (the first one is switched on when the group starts or is enabled with none on).
// Only enabled toggles on shown objects take part.
#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* FirstActiveToggle() const;
    const std::vector<Toggle*>& Toggles() const { return toggles_; }
    // Switches every toggle off, whatever allowSwitchOff says.
    void SetAllTogglesOff(bool notify = true);
    // Switches the first toggle on when none is and all-off is not allowed; leaves only the
    // first of several on.
    void EnsureValidState();

protected:
    void OnEnable() override { EnsureValidState(); }
    void Start() override { EnsureValidState(); }
    void OnDestroy() override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* on, bool notify);

    std::vector<Toggle*> toggles_;
};

}  // namespace engine
