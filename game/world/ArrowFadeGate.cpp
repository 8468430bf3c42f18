// Arrow opacity through the part's colour override.
#include "game/world/ArrowFadeGate.h"

namespace agente {

void ArrowFadeGate::Awake() {
    if (arrowRenderer) SetAlpha(alphaAntes);
}

void ArrowFadeGate::Start() {
    // Linked after it was made: the "before" opacity applies from the first frame.
    if (!aplicado_) SetAlpha(alphaAntes);
}

void ArrowFadeGate::SetAlpha(float a) {
    auto* part = arrowRenderer.Get();
    if (!part) return;
    if (!override_ || &override_->GetGameObject() != part) {
        auto* existing = part->GetComponent<engine::ColorOverride>();
        override_ = existing ? existing : part->AddComponent<engine::ColorOverride>();
    }
    // White multiplied in keeps the part's own colour; only the opacity changes.
    override_->mode = engine::ColorOverride::Mode::Multiply;
    override_->color = engine::Color::White().WithAlpha(a);
    aplicado_ = true;
}

}  // namespace agente
