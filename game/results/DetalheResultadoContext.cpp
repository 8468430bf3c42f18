// The result detail's choice and its key.
#include "game/results/DetalheResultadoContext.h"

#include "engine/core/Log.h"
#include "engine/scene/EngineServices.h"
#include "engine/scene/RunState.h"
#include "engine/storage/Preferences.h"

namespace agente {

// Keeps the choice in two places. Escolher writes both, and ResultadoEscolhido reads the context
// first. Clear resets the context alone, so a saved choice is still answered after it.
DetalheResultadoContext& DetalheResultadoContext::Of(engine::EngineServices& services) {
    return services.run.Get<DetalheResultadoContext>();
}

void DetalheResultadoContext::Clear() {
    SelectedPremioId = -1;
    SelectedUserId = -1;
    SelectedResultadoId = -1;
}

void DetalheResultadoContext::Escolher(engine::Preferences& prefs, int idResultado) {
    SelectedResultadoId = idResultado;
    prefs.SetInt(kChaveResultadoId, idResultado);
    // A failed save is only logged, since the context already holds the id for this run.
    if (engine::Status saved = prefs.Save(); !saved)
        engine::Log::Warning("[DetalheResultadoContext] preferências não gravadas: " +
                             saved.message);
}

int DetalheResultadoContext::ResultadoEscolhido(const engine::Preferences& prefs) const {
    return SelectedResultadoId > 0 ? SelectedResultadoId : prefs.GetInt(kChaveResultadoId, -1);
}

}  // namespace agente
