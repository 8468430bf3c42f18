// Trailing camera, moved after every object has been updated.
#include "game/world/CameraFollowSphere.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"

namespace agente {

using engine::Vector3;

void CameraFollowSphere::LateUpdate() {
    auto* target = alvo.Get();
    if (!target) return;
    // The target as it is drawn this frame, so a body gliding between physics steps is followed
    // smoothly.
    const engine::Rigidbody::Pose t = engine::Rigidbody::DrawnPose(*target);
    Vector3 desired = t.position + t.rotation * offset;
    float k = engine::Mathf::Clamp01(suavizacao * float(Time().deltaTime));
    engine::Transform& self = GetTransform();
    Vector3 pos = self.Position();
    pos += (desired - pos) * k;
    self.SetPosition(pos);
    Vector3 look = t.position - pos;
    if (look.SqrMagnitude() > 0)
        self.SetRotation(engine::Quaternion::LookRotation(look, Vector3::Up()));
}

}  // namespace agente
