// The flat-scene arrow: it turns about the vertical only, toward its target.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace agente {

class ArrowToTarget : public engine::Component {
public:
    engine::Handle<engine::GameObject> nave;
    engine::Handle<engine::GameObject> alvo;

protected:
    void Update() override;
};

}  // namespace agente
