// Flat-ground ship: velocity from the axes each physics step, yaw from the mouse each frame.
#include "game/world/NaveController.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"

namespace agente {

using engine::RigidbodyConstraints;
using engine::Vector3;

// Start prepares the body and takes the starting yaw and height; without a body it warns, and the
// other steps do nothing. Each physics step then sets the velocity and holds the height, while
// each frame adds the mouse to a stored yaw.
void NaveController::Start() {
    rb = GetGameObject().GetComponent<engine::Rigidbody>();
    auto* body = rb.Get();
    if (!body) {
        engine::Log::Warning("[NaveController] sem Rigidbody em " + GetGameObject().Name() + ".");
        return;
    }
    body->useGravity = false;
    body->drag = 0;
    body->angularDrag = 0.5f;
    body->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
    body->interpolation = engine::RigidbodyInterpolation::Interpolate;
    // Rotation about y stays free, as that is the axis Rodar turns.
    body->constraints = RigidbodyConstraints::FreezePositionY |
                        RigidbodyConstraints::FreezeRotationX |
                        RigidbodyConstraints::FreezeRotationZ;
    // Rodar sets an absolute angle, so without this the ship would snap to yaw 0 on its first
    // frame.
    rotacaoY = GetTransform().Rotation().EulerAngles().y;
    Vector3 p = body->Position();
    body->SetPosition({p.x, alturaFixa, p.z});
}

void NaveController::FixedUpdate() {
    if (!rb) return;
    Mover();
    FixarAltura();
}

void NaveController::Update() {
    if (!rb) return;
    Rodar();
}

void NaveController::Mover() {
    const engine::Input& input = Services().input;
    // Normalising keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71), or 17.7
    // along each axis at speed 25.
    Vector3 d = Vector3{input.GetAxis("Horizontal"), 0, input.GetAxis("Vertical")}.Normalized();
    d = GetTransform().TransformDirection(d);
    rb->velocity = {d.x * velocidade, 0, d.z * velocidade};
}

void NaveController::FixarAltura() {
    Vector3 p = rb->Position();
    rb->MovePosition({p.x, alturaFixa, p.z});
}

void NaveController::Rodar() {
    rotacaoY += Services().input.GetAxis("Mouse X") * rotacaoVelocidade * float(Time().deltaTime);
    rb->MoveRotation(engine::Quaternion::Euler(0, rotacaoY, 0));
}

}  // namespace agente
