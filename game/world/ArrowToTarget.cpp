// Yaw-only arrow toward a target.
#include "game/world/ArrowToTarget.h"

#include "engine/math/Quaternion.h"

namespace agente {

void ArrowToTarget::Update() {
    auto* ship = nave.Get();
    auto* target = alvo.Get();
    if (!ship || !target) return;
    engine::Vector3 d =
        (target->GetTransform().Position() - ship->GetTransform().Position()).Normalized();
    // Ship and target in one place: no direction, the arrow keeps its heading.
    if (d == engine::Vector3::Zero()) return;
    float yaw = engine::Quaternion::LookRotation(d, engine::Vector3::Up()).EulerAngles().y;
    GetTransform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
}

}  // namespace agente
