// The cloud layer's spin about the world's up axis, a little faster than the planet.
#pragma once
#include "engine/scene/Component.h"

namespace agente {

class CloudRotation : public engine::Component {
public:
    // Degrees per second.
    float velocidade = 4;

protected:
    void Update() override;
};

}  // namespace agente
