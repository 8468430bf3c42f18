// Draws a mesh at its object's pose with a material. The renderer draws every enabled renderer
// of an active object whose layer the camera shows; a colour override on the same object
// (engine/ui/ColorOverride.h) tints it without touching the material, and an override that
// lowers the opacity makes it blend.
//
// Its world lists every live renderer (World::MeshRenderers), so the renderer finds them each frame
// without a search.
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/MeshMaterial.h"

namespace engine {

class MeshRenderer : public Component {
public:
    enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

    std::shared_ptr<const Mesh> mesh;
    MeshMaterial material;
    // Kept as data for diagnostics: the renderer draws no shadows.
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::Off;
    bool receiveShadows = false;
    // 0..31; a camera draws the layers in its culling mask.
    int layer = 0;
};

}  // namespace engine
