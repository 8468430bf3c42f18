// The simplest flat-ground ship: "Horizontal" yaws it about its own up axis and "Vertical" moves
// it along its forward axis, both per physics step.
#pragma once
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace agente {

class Nave_Homem : public engine::Component {
public:
    float velocidade = 5.3f;
    float rotacao = 110;
    engine::Handle<engine::Rigidbody> rb;

protected:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace agente
