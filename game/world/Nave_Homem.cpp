// Turn-then-advance flight on flat ground.
#include "game/world/Nave_Homem.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"

namespace agente {

void Nave_Homem::Start() {
    rb = GetGameObject().GetComponent<engine::Rigidbody>();
    if (!rb) engine::Log::Warning("[Nave_Homem] sem Rigidbody em " + GetGameObject().Name() + ".");
}

void Nave_Homem::FixedUpdate() {
    auto* body = rb.Get();
    if (!body) return;
    const engine::Input& input = Services().input;
    const float t = float(Time().fixedDeltaTime);
    // The yaw goes after the current rotation: a turn about the ship's own up axis.
    float angulo = input.GetAxis("Horizontal") * rotacao * t;
    body->MoveRotation(body->Rotation() *
                       engine::Quaternion::AngleAxis(angulo, engine::Vector3::Up()));
    body->MovePosition(body->Position() +
                       GetTransform().Forward() * (input.GetAxis("Vertical") * velocidade * t));
}

}  // namespace agente
