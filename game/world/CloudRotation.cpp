// A turn about the world's up axis every frame.
#include "game/world/CloudRotation.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"

namespace agente {

void CloudRotation::Update() {
    engine::Transform& t = GetTransform();
    float angulo = velocidade * float(Time().deltaTime);
    // Renormalised, as a turn composed every frame drifts from unit length.
    t.SetRotation(
        (engine::Quaternion::AngleAxis(angulo, engine::Vector3::Up()) * t.Rotation()).Normalized());
}

}  // namespace agente
