// Watches the prize's official end during play: once it passes, the mission is void and the popup
// shows "Missão Terminada". It waits while a result is being sent, so a late answer of the server
// never lands on top of that screen.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace agente {

class PerguntaPopupController;

class MissionEndWatcher : public engine::Component {
public:
    engine::Handle<PerguntaPopupController> perguntaPopupController;
    bool missaoJaInterrompida = false;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace agente
