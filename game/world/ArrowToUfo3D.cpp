// Surface arrow toward the UFO.
#include "game/world/ArrowToUfo3D.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace agente {

using engine::Vector3;

void ArrowToUfo3D::RecolherRenderers() {
    std::vector<engine::MeshRenderer*> found;
    GetGameObject().GetComponentsInChildren(found, true);
    renderers.assign(found.begin(), found.end());
}

void ArrowToUfo3D::SetVisible(bool visible) {
    if (renderers.empty()) RecolherRenderers();
    for (auto& part : renderers)
        if (auto* r = part.Get()) r->SetEnabled(visible);
}

void ArrowToUfo3D::LateUpdate() {
    auto* centre = planetaCentro.Get();
    auto* ship = nave.Get();
    auto* target = ufo.Get();
    if (!centre || !ship || !target) return;
    Vector3 s = ship->GetTransform().Position();
    Vector3 n = (s - centre->GetTransform().Position()).Normalized();
    Vector3 d = (target->GetTransform().Position() - s).Normalized();
    Vector3 p = n == Vector3::Zero() ? d : engine::ProjectOnPlane(d, n);
    // Straight above or below the ship there is no direction on the surface: keep the last one.
    if (engine::Dot(p, p) < 0.0001f) return;
    GetTransform().SetRotation(engine::Quaternion::LookRotation(p.Normalized(), n));
}

}  // namespace agente
