// Lays the turning cloud layer on the globe: the clouds object turns (CloudRotation) and its
// turn about the planet's axis shifts the planet material's cloud picture in longitude, so the
// clouds drift over a still planet in one drawing pass with the ground.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/MeshRenderer.h"

namespace agente {

class NuvensOverlayController : public engine::Component {
public:
    // The turning cloud layer; its own object when not set.
    engine::Handle<engine::GameObject> nuvens;
    // The planet's drawing, whose material carries the cloud picture as its overlay.
    engine::Handle<engine::MeshRenderer> planeta;

    // The shift (in picture widths, within [-0.5, 0.5]) for the current turn of the clouds.
    float Deslocamento() const;

protected:
    void LateUpdate() override;
};

}  // namespace agente
