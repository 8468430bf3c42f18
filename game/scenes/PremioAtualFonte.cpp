// The missions' current prize as the flight world asks for it.
#include "game/scenes/PremioAtualFonte.h"

#include "game/missions/PremioAtualRuntime.h"

namespace agente {

PremioEmJogo PremioAtualFonte::Carregar(const engine::Preferences& prefs) {
    PremioAtualRuntime::CarregarDasPreferencias(prefs);
    return {PremioAtualRuntime::PremioId, PremioAtualRuntime::PremioNome,
            PremioAtualRuntime::PremioCustoTokens};
}

}  // namespace agente
