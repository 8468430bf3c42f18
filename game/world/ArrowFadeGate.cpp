// Arrow opacity through the part's colour override.
#include "game/world/ArrowFadeGate.h"

#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Graphic.h"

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
    // The part keeps the hue of its own material (white when it has none) and takes exactly
    // this opacity, whatever opacity the material itself has.
    engine::Color cor = engine::Color::White();
    if (auto* mesh = part->GetComponent<engine::MeshRenderer>())
        cor = mesh->material.color;
    else if (auto* graphic = part->GetComponent<engine::Graphic>())
        cor = graphic->color;
    override_->mode = engine::ColorOverride::Mode::Replace;
    override_->color = cor.WithAlpha(a);
    aplicado_ = true;
}

}  // namespace agente
