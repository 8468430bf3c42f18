// A diagnostic aid: when it starts it logs where the guidance arrow is and whether its drawable
// parts can be seen. It changes nothing.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace agente {

class ArrowDebugProbe : public engine::Component {
public:
    // The arrow to report on; its own object when not set.
    engine::Handle<engine::GameObject> alvo;

protected:
    void Start() override;
};

}  // namespace agente
