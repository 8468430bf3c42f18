// Sets an interface scaler's constant scale factor: larger on phones than on desktops.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/CanvasScaler.h"

namespace agente {

class SampleSceneUiScalerFactor : public engine::Component {
public:
    // The scaler to set; its own object's when not set.
    engine::Handle<engine::CanvasScaler> uiScaler;
    float desktopScaleFactor = 1.1f;
    float mobileScaleFactor = 1.3f;

    // The factor for this platform: mobileScaleFactor on phones, desktopScaleFactor elsewhere.
    float Fator() const;
    void Aplicar();

protected:
    // When created, so that nothing is laid out or drawn at the old factor; again on the first
    // frame, since a scene gives its settings after creation.
    void Awake() override { Aplicar(); }
    void Start() override { Aplicar(); }
};

}  // namespace agente
