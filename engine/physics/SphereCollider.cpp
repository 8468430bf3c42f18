// Sphere colliders register with their world's physics when created.
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Derives the sphere from the transform on each call, and keeps the collider on its world's
// physics list from Awake to OnDestroy.
Vector3 SphereCollider::WorldCenter() const {
    return GetTransform().Position();
}

float SphereCollider::WorldRadius() const {
    Vector3 s = GetTransform().LossyScale();
    // Absolute values keep a mirrored scale positive: radius 0.5 at scale (1, -3, 2) gives 1.5.
    return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void SphereCollider::Awake() {
    PhysicsWorld::Ensure(GetWorld()).Add(this);
}

void SphereCollider::OnDestroy() {
    if (auto* physics = PhysicsWorld::Find(GetWorld())) physics->Remove(this);
}

}  // namespace engine
