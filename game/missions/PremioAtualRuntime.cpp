// Loading the current prize from the preference store.
#include "game/missions/PremioAtualRuntime.h"

#include "engine/core/Log.h"
#include "engine/scene/EngineServices.h"
#include "engine/scene/RunState.h"
#include "engine/storage/Preferences.h"
#include "game/missions/PremioModelDTO.h"

namespace agente {

// Holds the current prize as a copy of values in the preference store. Guardar writes only the
// store, so the run's object shows a new prize only after CarregarDasPreferencias is called.
PremioAtualRuntime& PremioAtualRuntime::Of(engine::EngineServices& services) {
    return services.run.Get<PremioAtualRuntime>();
}

void PremioAtualRuntime::Guardar(engine::Preferences& prefs, const PremioModelDTO& premio) {
    prefs.SetInt(kChaveId, premio.id_premio);
    prefs.SetString(kChaveNome, premio.nome_premio);
    prefs.SetInt(kChaveCustoTokens, premio.custo_tokens);
    // The end date has no field in this class and is not loaded below; it can be read only through
    // its key.
    prefs.SetString(kChaveDataTermino, premio.data_termino);
    if (engine::Status saved = prefs.Save(); !saved)
        engine::Log::Warning("[PremioAtualRuntime] " + saved.message);
}

void PremioAtualRuntime::CarregarDasPreferencias(const engine::Preferences& prefs) {
    PremioId = prefs.GetInt(kChaveId, 0);
    PremioNome = prefs.GetString(kChaveNome, "");
    PremioCustoTokens = prefs.GetInt(kChaveCustoTokens, 0);
}

}  // namespace agente
