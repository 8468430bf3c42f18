// Storm zones change the ship's storm count as it enters and leaves them.
#include "game/world/StormSlowZone.h"

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "game/world/NaveSphereController.h"

namespace agente {
namespace {
NaveSphereController* NaveDe(engine::Collider& other, const std::string& nome) {
    if (!other.IsAlive() || other.GetGameObject().Name() != nome) return nullptr;
    return other.GetGameObject().GetComponent<NaveSphereController>();
}
}  // namespace

void StormSlowZone::Awake() {
    if (auto* sphere = GetGameObject().GetComponent<engine::SphereCollider>())
        sphere->isTrigger = true;
}

void StormSlowZone::Start() {
    // A sphere added after this component is made a trigger here.
    if (auto* sphere = GetGameObject().GetComponent<engine::SphereCollider>())
        sphere->isTrigger = true;
    else
        engine::Log::Warning("[StormSlowZone] " + GetGameObject().Name() +
                             " não tem SphereCollider: a tempestade não abranda ninguém.");
}

void StormSlowZone::OnTriggerEnter(engine::Collider& other) {
    if (auto* nave = NaveDe(other, nomeObjetoNave)) nave->EntrarZonaTempestade();
}

void StormSlowZone::OnTriggerExit(engine::Collider& other) {
    if (auto* nave = NaveDe(other, nomeObjetoNave)) nave->SairZonaTempestade();
}

}  // namespace agente
