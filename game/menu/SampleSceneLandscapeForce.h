// Holds the gameplay scene in landscape: on creation, enabling, the first frame and regained
// focus it allows only the landscapes and asks for landscape left on twelve frames in a row;
// when its scene ends it gives portrait back.
#pragma once
#include <cstdint>

#include "engine/async/Routine.h"
#include "engine/scene/Component.h"

namespace agente {

class SampleSceneLandscapeForce : public engine::Component {
public:
    // Frames on which landscape left is asked for, the first at once.
    static constexpr int kQuadrosForcados = 12;

protected:
    void Awake() override { ForcarPaisagem(); }
    void OnEnable() override { ForcarPaisagem(); }
    void Start() override { ForcarPaisagem(); }
    void OnApplicationEvent(engine::AppEvent event) override;
    void OnDestroy() override;

private:
    void ForcarPaisagem();
    engine::Routine RotinaPaisagem();

    uint64_t rotina_ = 0;
};

}  // namespace agente
