// Charges the time spent outside the app during a mission: the moment of leaving is stamped in
// the pending record, and on return the seconds since then drain the points as play would have.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace agente {

class HudTimerAndPoints;
class PerguntaPopupController;

class MissionPauseGuard : public engine::Component {
public:
    engine::Handle<HudTimerAndPoints> hud;
    engine::Handle<PerguntaPopupController> popupController;
    bool appEmPause = false;

protected:
    void OnApplicationEvent(engine::AppEvent event) override;

private:
    void Sair();
    void Voltar();
};

}  // namespace agente
