// The phone scaler override.
#include "game/menu/MobileUiScalerOverride.h"

#include "engine/core/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"

namespace agente {

// Takes a copy of the scaler's settings and tries the override at once; Start then decides again
// with the values the scene has set by then. The copy has to come before Aplicar, or it would hold
// the override's own values. Without a scaler antes_ stays empty and there is nothing to give
// back.
void MobileUiScalerOverride::Awake() {
    if (auto* scaler = GetGameObject().GetComponent<engine::CanvasScaler>())
        antes_ = Antes{scaler->uiScaleMode, scaler->referenceResolution, scaler->screenMatchMode,
                       scaler->matchWidthOrHeight};
    Aplicar();
}

void MobileUiScalerOverride::Start() {
    if (Aplicar() || !antes_) return;
    if (auto* scaler = GetGameObject().GetComponent<engine::CanvasScaler>()) {
        scaler->uiScaleMode = antes_->mode;
        scaler->referenceResolution = antes_->reference;
        scaler->screenMatchMode = antes_->match;
        scaler->matchWidthOrHeight = antes_->weight;
    }
}

bool MobileUiScalerOverride::Aplicar() {
    // aplicarNoEditor counts only in the development preview; on a phone the override applies
    // whatever its value.
    bool aplica = engine::Platform::IsPhone(Services().settings) ||
                  (engine::Platform::IsDevelopmentPreview(Services().settings) && aplicarNoEditor);
    if (!aplica) return false;
    auto* scaler = GetGameObject().GetComponent<engine::CanvasScaler>();
    if (!scaler) return false;
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = referenceResolutionMobile;
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = matchWidthOrHeight;
    return true;
}

}  // namespace agente
