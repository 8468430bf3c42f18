// The game's models made in code: the player's ship, the UFO and the guidance arrow, each
// sized in world units and facing as the gameplay scene expects.
#pragma once
#include <memory>

#include "engine/scene/Mesh.h"

namespace agente {

class WorldMeshes {
public:
    // The player's ship, nose along +z, up +y, about 4.8 long and 4.6 across the wings.
    static std::shared_ptr<engine::Mesh> Ship();
    // The ship's engine glows (drawn unlit and additive), matching Ship().
    static std::shared_ptr<engine::Mesh> ShipGlow();
    // The UFO's saucer, up +y, 7.2 across.
    static std::shared_ptr<engine::Mesh> UfoHull();
    // The UFO's glass dome, matching UfoHull().
    static std::shared_ptr<engine::Mesh> UfoDome();
    // The lamps around the UFO's rim (unlit), matching UfoHull().
    static std::shared_ptr<engine::Mesh> UfoLights();
    // A beam of light rising from the UFO, `height` tall, fading toward its top (vertex alpha).
    static std::shared_ptr<engine::Mesh> UfoBeam(float height);
    // A flat arrow lying in the x-z plane pointing along +z, 2.8 long and 1.6 wide.
    static std::shared_ptr<engine::Mesh> Arrow();
};

}  // namespace agente
