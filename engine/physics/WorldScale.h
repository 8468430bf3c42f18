// The world scale of a transform: its local scale times every parent's (rotations ignored), the
// scale the physics layer gives colliders.
#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

namespace engine {

inline Vector3 LossyScale(const Transform& t) {
    Vector3 s = t.localScale;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) s = Scale(s, p->localScale);
    return s;
}

}  // namespace engine
