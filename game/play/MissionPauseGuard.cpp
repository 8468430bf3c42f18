// The pause guard.
#include "game/play/MissionPauseGuard.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/util/IsoStamp.h"
#include "engine/util/Text.h"
#include "game/play/HudTimerAndPoints.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaPopupController.h"

namespace agente {

// Turns leaving and re-entering the app into a points charge while a mission is active and not
// finished. Leaving writes the current UTC time into the pending record; returning reads it back,
// hands the elapsed seconds to the HUD and, if the points are then 0 or less, has the popup end
// the mission. The first return event clears appEmPause, so a second one for the same return
// charges nothing.
void MissionPauseGuard::OnApplicationEvent(engine::AppEvent event) {
    if (!MissionState::Of(Services()).MissaoAtiva || MissionState::Of(Services()).MissaoTerminada)
        return;
    switch (event) {
        case engine::AppEvent::Background:
        case engine::AppEvent::FocusLost:
            Sair();
            break;
        case engine::AppEvent::Foreground:
        case engine::AppEvent::FocusGained:
            if (appEmPause) Voltar();
            break;
        default:
            break;
    }
}

void MissionPauseGuard::Sair() {
    appEmPause = true;
    auto& prefs = Services().preferences;
    // Loaded before stamping, so saving changes the time stamp and keeps the record's other
    // fields.
    MissionPendingData record = MissionPersistence::Load(prefs);
    record.ultimoTimestampUtc = engine::FormatIsoUtc(Services().clock.UtcMillis());
    MissionPersistence::Save(prefs, record);
}

void MissionPauseGuard::Voltar() {
    appEmPause = false;
    auto& prefs = Services().preferences;
    MissionPendingData record = MissionPersistence::Load(prefs);
    if (!record.ultimoTimestampUtc || engine::IsBlank(*record.ultimoTimestampUtc)) return;
    std::optional<int64_t> desde = engine::ParseIsoUtc(*record.ultimoTimestampUtc);
    if (!desde) return;
    int64_t agora = Services().clock.UtcMillis();
    // Milliseconds to seconds: left at 11:00:00.000, back at 11:00:12.500, gives 12500 / 1000 =
    // 12.5. A clock set back gives a negative value, which the next test drops.
    double s = double(agora - *desde) / 1000.0;
    if (s <= 0.01) return;
    engine::Log::Info("[MissionPauseGuard] Segundos fora da app = " + std::to_string(s));
    HudTimerAndPoints* h = hud.Get();
    if (h) h->AplicarPenalizacaoTempoFora(s);
    // Stamped again so the seconds just charged are not counted twice.
    record.ultimoTimestampUtc = engine::FormatIsoUtc(agora);
    MissionPersistence::Save(prefs, record);
    PerguntaPopupController* popup = popupController.Get();
    if (h && h->GetPontosFinais() <= 0 && popup && !MissionState::Of(Services()).MissaoTerminada)
        popup->ForcarFimPorPontosZero();
}

}  // namespace agente
