// Free flight: the mission flags of a running mission, the arrow shown, the UFO moved on reach.
#include "game/world/VooLivreController.h"

#include "engine/core/Log.h"
#include "game/play/MissionState.h"

namespace agente {

void VooLivreController::Start() {
    MissionState::MissaoAtiva = true;
    MissionState::PerguntaAberta = false;
    MissionState::MissaoTerminada = false;
    if (auto* s = seta.Get()) s->SetVisible(true);
    if (auto* fade = setaFade.Get()) fade->Mostrar();
}

void VooLivreController::AbrirPergunta(const std::string& localizacao) {
    ++ufosAlcancados;
    engine::Log::Info("[VooLivreController] UFO alcançado em " + localizacao +
                      ": segue para o próximo.");
    if (auto* spawn = spawnManager.Get()) spawn->RespawnUfo();
    if (auto* t = trigger.Get()) t->ResetTrigger();
    if (auto* controller = naveController.Get()) controller->SetEnabled(true);
    if (auto* capture = mouseCapture.Get()) capture->CapturarMouse();
}

}  // namespace agente
