// The sun's turn around the planet: a spin about the sun object's own x axis.
#pragma once
#include "engine/scene/Component.h"

namespace agente {

class SunOrbit : public engine::Component {
public:
    // Degrees per second.
    float velocidade = 10;

protected:
    void Update() override;
};

}  // namespace agente
