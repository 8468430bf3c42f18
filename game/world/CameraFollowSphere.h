// A camera that trails its target: it eases toward a point given in the target's own axes
// (above and behind by default) and looks at the target with the world's up.
#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace agente {

class CameraFollowSphere : public engine::Component {
public:
    engine::Handle<engine::GameObject> alvo;
    engine::Vector3 offset{0, 8, -18};
    float suavizacao = 6;

protected:
    void LateUpdate() override;
};

}  // namespace agente
