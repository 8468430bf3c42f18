// The scaler factor by platform.
#include "game/menu/SampleSceneUiScalerFactor.h"

#include "engine/core/Platform.h"
#include "engine/scene/GameObject.h"

namespace agente {

// Writes one of two factors, chosen by the phone test, into a canvas scaler.
float SampleSceneUiScalerFactor::Fator() const {
    return engine::Platform::IsPhone(Services().settings) ? mobileScaleFactor : desktopScaleFactor;
}

void SampleSceneUiScalerFactor::Aplicar() {
    engine::CanvasScaler* scaler = uiScaler.Get();
    // The fallback is looked up on each call and not stored in uiScaler.
    if (!scaler) scaler = GetGameObject().GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    scaler->scaleFactor = Fator();
}

}  // namespace agente
