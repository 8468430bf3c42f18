// Carries the storm container around the planet: it sits at the planet's centre and turns about
// the planet's up axis, so the storms placed under it circle the globe.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace agente {

class TempestadesOrbitController : public engine::Component {
public:
    engine::Handle<engine::GameObject> planeta;
    float velocidadeOrbitacaoY = 2;

protected:
    void LateUpdate() override;
};

}  // namespace agente
