// Trailing camera, moved after every object has been updated.
#include "game/world/CameraFollowSphere.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace agente {

using engine::Vector3;

void CameraFollowSphere::LateUpdate() {
    auto* target = alvo.Get();
    if (!target) return;
    const engine::Transform& t = target->GetTransform();
    Vector3 desired = t.Position() + t.Rotation() * offset;
    float k = engine::Mathf::Clamp01(suavizacao * float(Time().deltaTime));
    engine::Transform& self = GetTransform();
    Vector3 pos = self.Position();
    pos += (desired - pos) * k;
    self.SetPosition(pos);
    Vector3 look = t.Position() - pos;
    if (look.SqrMagnitude() > 0)
        self.SetRotation(engine::Quaternion::LookRotation(look, Vector3::Up()));
}

}  // namespace agente
