// Watches the distance between ship and UFO while the mission runs; within reach it fires once:
// it stops the ship, frees the cursor and asks the popup to open a question of the UFO's region.
// ResetTrigger re-arms it for the next UFO.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/world/IQuestionOpener.h"
#include "game/world/MouseCapture.h"
#include "game/world/UfoSpawnManager.h"

namespace agente {

class UfoProximityTrigger : public engine::Component {
public:
    engine::Handle<engine::GameObject> nave;
    engine::Handle<engine::GameObject> ufo;
    float distanciaTrigger = 8;
    // Any component that can be disabled: the ship's control.
    engine::Handle<engine::Component> naveController;
    engine::Handle<MouseCapture> mouseCapture;
    engine::Handle<UfoSpawnManager> spawnManager;
    // The question popup: a component that implements IQuestionOpener.
    engine::Handle<engine::Component> popupController;
    bool ativado = false;

    void ResetTrigger() { ativado = false; }

protected:
    void Start() override;
    void Update() override;

private:
    IQuestionOpener* Popup() const;
};

}  // namespace agente
