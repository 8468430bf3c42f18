// A storm zone: a trigger sphere that slows the ship (recognised by its object name) while it is
// inside, through the ship controller's storm count.
#pragma once
#include <string>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace agente {

class StormSlowZone : public engine::Component {
public:
    std::string nomeObjetoNave = "Nave_Homem";

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace agente
