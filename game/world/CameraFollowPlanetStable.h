// A camera that stays behind and above the ship along a smoothed local up, so it follows the
// planet's curvature (across the poles too) without ever referring to the world's up axis.
#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace agente {

class CameraFollowPlanetStable : public engine::Component {
public:
    engine::Handle<engine::GameObject> alvo;
    engine::Handle<engine::GameObject> planetaCentro;
    float distancia = 16;
    float altura = 7;
    float suavPos = 0.12f;
    float suavRot = 10;
    float suavUp = 6;
    engine::Vector3 velPos{0, 0, 0};
    engine::Vector3 upSuavizado{0, 1, 0};
    // Reduced motion: the camera sits at its place behind the ship every frame, looking at it,
    // with none of the easing that swings it about as the ship turns.
    bool semBalanco = false;

protected:
    void LateUpdate() override;
};

}  // namespace agente
