// The guidance arrow near the ship: it lies on the surface's tangent plane and points toward the
// UFO, turned at the end of every frame after the ship has moved.
//
// Its drawable parts are the arrow's descendant objects (hidden ones included), gathered again
// whenever the list is empty; SetVisible shows or hides them, never the arrow object itself, so
// the arrow keeps turning while hidden.
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace agente {

class ArrowToUfo3D : public engine::Component {
public:
    engine::Handle<engine::GameObject> planetaCentro;
    engine::Handle<engine::GameObject> nave;
    engine::Handle<engine::GameObject> ufo;
    std::vector<engine::Handle<engine::GameObject>> renderers;

    void SetVisible(bool visible);

protected:
    void LateUpdate() override;

private:
    void RecolherRenderers();
};

}  // namespace agente
