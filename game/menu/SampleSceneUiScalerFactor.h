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
    // On the first frame, before anything is drawn: scene settings are given after creation.
    void Start() override { Aplicar(); }
};

}  // namespace agente
