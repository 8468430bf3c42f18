// A turn about the world's up axis every frame.
#include "game/world/PlanetRotation.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"

namespace agente {

void PlanetRotation::Update() {
    engine::Transform& t = GetTransform();
    float angulo = velocidadeRotacao * float(Time().deltaTime);
    // Renormalised: the rounding of a product of rotations, repeated every frame, would
    // otherwise stretch or shrink what the rotation carries.
    t.SetRotation(
        (engine::Quaternion::AngleAxis(angulo, engine::Vector3::Up()) * t.Rotation()).Normalized());
}

}  // namespace agente
