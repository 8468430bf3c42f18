// The settings screen ("ConfiguracoesScene"): the player's accessibility choices — the text size
// (100, 125 or 150 %), reduced motion and colour-blind-safe markers. Each choice is stored as it
// is made; the text size takes effect on this very screen.
#pragma once
#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace agente {

class ConfiguracoesManager : public engine::Component {
public:
    // One per size of Acessibilidade::kTamanhosTexto, in the same order (a toggle group).
    std::array<engine::Handle<engine::Toggle>, 3> toggleTamanho;
    engine::Handle<engine::Toggle> toggleMovimentoReduzido;
    engine::Handle<engine::Toggle> toggleMarcadores;
    engine::Handle<engine::Button> btnVoltar;

    void EscolherTamanho(int percent);
    void DefinirMovimentoReduzido(bool on);
    void DefinirMarcadores(bool on);

protected:
    void Start() override;
};

}  // namespace agente
