// The HUD's portrait adjustments.
#include "game/play/HudOrientacao.h"

#include "engine/core/Platform.h"
#include "engine/scene/GameObject.h"

namespace agente {

// Switches registered HUD pieces between a landscape and a portrait look. Update compares the
// window's sides and calls Aplicar only when the shape changes. Add pieces before Start, at their
// landscape place: one added later stays as it is until the next change.
void HudOrientacao::Adicionar(engine::RectTransform* rect, float escalaRetrato,
                              engine::Vector2f posicaoRetrato) {
    if (!rect) return;
    pecas.push_back({rect, escalaRetrato, rect->anchoredPosition, posicaoRetrato});
}

void HudOrientacao::Adicionar(engine::RectTransform* rect, float escalaRetrato) {
    if (rect) Adicionar(rect, escalaRetrato, rect->anchoredPosition);
}

void HudOrientacao::Start() {
    Update();
}

void HudOrientacao::Update() {
    bool retrato = engine::Platform::ScreenHeight() > engine::Platform::ScreenWidth();
    // retrato_ starts at -1, so the first call applies a look. A square window counts as
    // landscape.
    if (int(retrato) == retrato_) return;
    retrato_ = int(retrato);
    Aplicar(retrato);
}

void HudOrientacao::Aplicar(bool retrato) {
    for (Peca& p : pecas) {
        engine::RectTransform* r = p.rect.Get();
        if (!r) continue;
        float s = retrato ? p.escalaRetrato : 1.0f;
        r->GetGameObject().GetTransform().localScale = {s, s, 1};
        r->anchoredPosition = retrato ? p.posicaoRetrato : p.posicaoPaisagem;
    }
}

}  // namespace agente
