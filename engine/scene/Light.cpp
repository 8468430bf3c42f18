// The light's direction and the scene's main light.
#include "engine/scene/Light.h"

#include "engine/scene/World.h"

namespace engine {

Vector3 Light::Direction() const {
    return GetTransform().Forward();
}

Light* Light::Main(const World& world) {
    auto* l = world.FindObjectOfType<Light>();
    return l && l->Enabled() ? l : nullptr;
}

}  // namespace engine
