// The interface root's scale by platform.
#include "game/menu/SampleSceneUiScaleOverride.h"

#include "engine/core/Platform.h"
#include "engine/scene/GameObject.h"

namespace agente {

// Writes one of two factors, chosen by the phone test, to the root's local scale.
float SampleSceneUiScaleOverride::Escala() const {
    return engine::Platform::IsPhone(Services().settings) ? mobileScale : desktopScale;
}

void SampleSceneUiScaleOverride::Aplicar() {
    engine::RectTransform* root = uiRoot.Get();
    if (!root) return;
    float s = Escala();
    // Assigned, not multiplied, so repeated calls do not add up.
    root->GetGameObject().GetTransform().localScale = {s, s, 1};
}

}  // namespace agente
