// The detail screen's selection, in the run state and its two keys.
#include "game/missions/PremioDetalheContext.h"

#include "engine/core/Log.h"
#include "engine/scene/EngineServices.h"
#include "engine/scene/RunState.h"
#include "engine/storage/Preferences.h"

namespace agente {

PremioDetalheContext& PremioDetalheContext::Of(engine::EngineServices& services) {
    return services.run.Get<PremioDetalheContext>();
}

void PremioDetalheContext::Definir(engine::Preferences& prefs, int premioId,
                                   bool voltarResultados) {
    SelectedPremioId = premioId;
    prefs.SetInt(kChaveId, premioId);
    prefs.SetInt(kChaveVoltarResultados, voltarResultados ? 1 : 0);
    // The id in memory still opens the detail in this run; only a restart would lose it.
    if (engine::Status saved = prefs.Save(); !saved)
        engine::Log::Warning("[PremioDetalheContext] preferências não gravadas: " + saved.message);
}

int PremioDetalheContext::Resolver(const engine::Preferences& prefs) const {
    return SelectedPremioId > 0 ? SelectedPremioId : prefs.GetInt(kChaveId, -1);
}

bool PremioDetalheContext::VoltarResultados(const engine::Preferences& prefs) {
    return prefs.GetInt(kChaveVoltarResultados, 0) == 1;
}

}  // namespace agente
