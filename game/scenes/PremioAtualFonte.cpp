// The missions' current prize as the flight world asks for it.
#include "game/scenes/PremioAtualFonte.h"

#include "engine/scene/EngineServices.h"
#include "game/missions/PremioAtualRuntime.h"

namespace agente {

PremioEmJogo PremioAtualFonte::Carregar(engine::EngineServices& services) {
    PremioAtualRuntime& atual = PremioAtualRuntime::Of(services);
    atual.CarregarDasPreferencias(services.preferences);
    return {atual.PremioId, atual.PremioNome, atual.PremioCustoTokens};
}

}  // namespace agente
