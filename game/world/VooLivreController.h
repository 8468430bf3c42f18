// Free flight in the gameplay scene while no mission drives it: the mission counts as running
// (so the trigger, the beep and the radar's UFO marker work), the guidance arrow is shown, and
// reaching the UFO moves it to its next place instead of opening a question.
#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/world/ArrowFadeGate.h"
#include "game/world/ArrowToUfo3D.h"
#include "game/world/IQuestionOpener.h"
#include "game/world/MouseCapture.h"
#include "game/world/NaveSphereController.h"
#include "game/world/UfoProximityTrigger.h"
#include "game/world/UfoSpawnManager.h"

namespace agente {

class VooLivreController : public engine::Component, public IQuestionOpener {
public:
    engine::Handle<UfoSpawnManager> spawnManager;
    engine::Handle<UfoProximityTrigger> trigger;
    engine::Handle<NaveSphereController> naveController;
    engine::Handle<MouseCapture> mouseCapture;
    engine::Handle<ArrowToUfo3D> seta;
    engine::Handle<ArrowFadeGate> setaFade;
    // UFOs reached since the scene started.
    int ufosAlcancados = 0;

    // The trigger's call when the ship reaches the UFO: the UFO moves on, the ship flies on.
    void AbrirPergunta(const std::string& localizacao) override;

protected:
    void Start() override;
};

}  // namespace agente
