// The guidance arrow near the ship: it lies on the surface's tangent plane and points toward the
// UFO, turned at the end of every frame after the ship has moved.
//
// Its drawable parts are the mesh renderers of the arrow and its descendants (hidden ones
// included), gathered again whenever the list is empty; SetVisible switches those renderers on
// or off and leaves every object's own shown state alone, so the arrow keeps turning while
// hidden and a part hidden on purpose stays hidden.
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/MeshRenderer.h"

namespace agente {

class ArrowToUfo3D : public engine::Component {
public:
    engine::Handle<engine::GameObject> planetaCentro;
    engine::Handle<engine::GameObject> nave;
    engine::Handle<engine::GameObject> ufo;
    std::vector<engine::Handle<engine::MeshRenderer>> renderers;

    void SetVisible(bool visible);

protected:
    void LateUpdate() override;

private:
    void RecolherRenderers();
};

}  // namespace agente
