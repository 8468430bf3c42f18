// Opens the pending-result screen when the gameplay scene starts with a result still waiting on
// the device (the gameplay bootstrap asks it first, before any countdown).
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace agente {

class PerguntaPopupController;

class MissionPendingResume : public engine::Component {
public:
    engine::Handle<PerguntaPopupController> popupController;

    // True when a pending result was found and its screen shown.
    bool Retomar();
};

}  // namespace agente
