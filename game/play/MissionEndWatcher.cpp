// The official end watch.
#include "game/play/MissionEndWatcher.h"

#include "engine/core/Log.h"
#include "game/play/MissionTimeRuntime.h"
#include "game/play/PerguntaPopupController.h"

namespace agente {

void MissionEndWatcher::Start() {
    MissionTimeRuntime::Of(Services()).Carregar(Services().preferences);
}

void MissionEndWatcher::Update() {
    if (missaoJaInterrompida) return;
    PerguntaPopupController* popup = perguntaPopupController.Get();
    if (popup && popup->enviandoResultado) return;
    // A mission the server already cancelled as abandoned has ended for that reason; the prize's
    // end passing later changes nothing about it.
    if (popup && popup->MissaoAbandonada()) return;
    if (!MissionTimeRuntime::Of(Services()).MissaoTerminouAgora(Services().clock)) return;
    missaoJaInterrompida = true;
    engine::Log::Info("[MissionEndWatcher] Missão terminou durante o jogo.");
    if (popup) popup->InterromperMissaoPorFimDeTempoOficial();
}

}  // namespace agente
