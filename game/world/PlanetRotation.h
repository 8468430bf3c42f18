// The planet's slow spin about the world's up axis.
#pragma once
#include "engine/scene/Component.h"

namespace agente {

class PlanetRotation : public engine::Component {
public:
    // Degrees per second.
    float velocidadeRotacao = 2;

protected:
    void Update() override;
};

}  // namespace agente
