// Flight over flat ground: the ship keeps a fixed height, moves with the desktop axes in its own
// frame and yaws with the mouse.
#pragma once
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace agente {

class NaveController : public engine::Component {
public:
    float velocidade = 25;
    float rotacaoVelocidade = 110;
    float alturaFixa = 3;
    engine::Handle<engine::Rigidbody> rb;
    float rotacaoY = 0;

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Mover();
    void FixarAltura();
    void Rodar();
};

}  // namespace agente
