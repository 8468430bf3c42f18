// The base of collision shapes. A collider that is a trigger reports overlaps through
// OnTriggerEnter/OnTriggerExit instead of blocking; the physics world does the reporting.
#pragma once
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;

    // The body that moves this collider: the nearest Rigidbody on its object or a parent.
    Rigidbody* AttachedRigidbody() const;
};

}  // namespace engine
