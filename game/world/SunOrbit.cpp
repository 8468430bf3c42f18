// A turn about the object's own x axis every frame.
#include "game/world/SunOrbit.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"

namespace agente {

void SunOrbit::Update() {
    engine::Transform& t = GetTransform();
    float angulo = velocidade * float(Time().deltaTime);
    // Renormalised, as a turn composed every frame drifts from unit length.
    t.SetRotation((t.Rotation() * engine::Quaternion::AngleAxis(angulo, engine::Vector3::Right()))
                      .Normalized());
}

}  // namespace agente
