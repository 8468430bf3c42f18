// The proximity check that opens a question when the ship reaches the UFO.
#include "game/world/UfoProximityTrigger.h"

#include "engine/math/Vector3.h"
#include "engine/scene/World.h"
#include "game/play/MissionState.h"

namespace agente {

// Casts across from the stored component to the opener interface; the result is null when the
// handle is empty or its component does not implement it, so callers test it.
IQuestionOpener* UfoProximityTrigger::Popup() const {
    return dynamic_cast<IQuestionOpener*>(popupController.Get());
}

void UfoProximityTrigger::Start() {
    if (!Popup()) {
        // A search that finds nothing casts to null and leaves the handle without an opener.
        auto* found = GetWorld().FindObjectOfType<IQuestionOpener>();
        popupController = dynamic_cast<engine::Component*>(found);
    }
    if (!spawnManager) spawnManager = GetWorld().FindObjectOfType<UfoSpawnManager>();
}

void UfoProximityTrigger::Update() {
    if (MissionState::Of(Services()).MissaoTerminada ||
        MissionState::Of(Services()).PerguntaAberta || !MissionState::Of(Services()).MissaoAtiva)
        return;
    if (ativado) return;
    auto* naveObj = nave.Get();
    auto* ufoObj = ufo.Get();
    IQuestionOpener* popup = Popup();
    // These tests come before ativado is set, so a missing popup or an inactive UFO leaves the
    // trigger armed for a later frame.
    if (!naveObj || !ufoObj || !popup || !ufoObj->ActiveInHierarchy()) return;

    float d =
        engine::Distance(naveObj->GetTransform().Position(), ufoObj->GetTransform().Position());
    // Straight-line distance, with the limit itself counting as reached: exactly 8 fires by
    // default.
    if (d > distanciaTrigger) return;

    ativado = true;
    if (auto* controller = naveController.Get()) controller->SetEnabled(false);
    if (auto* capture = mouseCapture.Get()) capture->LibertarMouse();
    auto* spawn = spawnManager.Get();
    // Without a spawn manager the popup gets an empty region name.
    popup->AbrirPergunta(spawn ? spawn->LocalizacaoAtual : std::string());
}

}  // namespace agente
