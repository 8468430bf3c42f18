// The current prize for the UFO spawner, read through the missions' store: the scene builder
// hands it to the spawner, so the flight world needs nothing of the missions.
#pragma once
#include "game/world/IPremioAtual.h"

namespace agente {

class PremioAtualFonte : public IPremioAtual {
public:
    // PremioAtualRuntime::CarregarDasPreferencias, then its three values.
    PremioEmJogo Carregar(engine::EngineServices& services) override;
};

}  // namespace agente
