// How a results action button looks in its two kinds of state: the usual one (details, claim)
// and the claimed one, which must read at a glance as done rather than as unavailable. Empty
// colours leave the button as its builder made it.
#pragma once
#include <optional>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace agente {

struct ResultadoBotaoEstilo {
    std::optional<engine::Color> fundo, texto;                          // usual
    std::optional<engine::Color> fundoReivindicado, textoReivindicado;  // claimed

    void Aplicar(engine::Button& b, bool reivindicado) const {
        const auto& f = reivindicado ? fundoReivindicado : fundo;
        const auto& t = reivindicado ? textoReivindicado : texto;
        if (auto* img = b.GetGameObject().GetComponent<engine::Image>(); img && f) img->color = *f;
        if (auto* label = b.Label(); label && t) label->color = *t;
    }
};

}  // namespace agente
