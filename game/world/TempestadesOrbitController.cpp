// Storm orbit, applied at the end of every frame.
#include "game/world/TempestadesOrbitController.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"

namespace agente {

void TempestadesOrbitController::LateUpdate() {
    auto* p = planeta.Get();
    if (!p) return;
    engine::Transform& t = GetTransform();
    const engine::Transform& pt = p->GetTransform();
    t.SetPosition(pt.Position());
    float angulo = velocidadeOrbitacaoY * float(Time().deltaTime);
    t.SetRotation(engine::Quaternion::AngleAxis(angulo, pt.Up()) * t.Rotation());
}

}  // namespace agente
