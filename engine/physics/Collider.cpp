// Collider basics.
#include "engine/physics/Collider.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Searches through GetComponentInParent on each call and keeps no pointer of its own.
Rigidbody* Collider::AttachedRigidbody() const {
    return GetGameObject().GetComponentInParent<Rigidbody>();
}

}  // namespace engine
