// The cloud picture's longitude shift from the cloud layer's turn.
#include "game/world/NuvensOverlayController.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace agente {

float NuvensOverlayController::Deslocamento() const {
    const engine::GameObject* camada = nuvens ? nuvens.Get() : &GetGameObject();
    engine::Quaternion relativa = camada->GetTransform().Rotation();
    if (auto* p = planeta.Get()) relativa = p->GetTransform().Rotation().Inverse() * relativa;
    engine::Vector3 f = relativa * engine::Vector3::Forward();
    // A positive turn carries the clouds toward +x, which is west on the globe: the cloud shown
    // over a place is the one that started east of it, further along the picture.
    return std::atan2(f.x, f.z) / engine::Mathf::TwoPI;
}

void NuvensOverlayController::LateUpdate() {
    if (auto* p = planeta.Get()) p->material.overlayOffsetU = Deslocamento();
}

}  // namespace agente
