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
    // Renormalised, as a turn composed every frame drifts from unit length and would carry the
    // storms under the container off their orbit.
    t.SetRotation((engine::Quaternion::AngleAxis(angulo, pt.Up()) * t.Rotation()).Normalized());
}

}  // namespace agente
