// The physics of one world: steps every rigid body each fixed step and reports trigger overlaps.
//
// One exists per World, on a kept object named "PhysicsWorld" made by the first body or
// collider. Each fixed step it carries out pending moves, integrates dynamic bodies, then
// compares sphere overlaps with the previous step: a pair that starts overlapping gets
// OnTriggerEnter, one that stops (or whose collider was disabled or its object hidden) gets
// OnTriggerExit. A pair counts when at least one of its colliders is a trigger and at least one
// has a rigid body; two colliders of one body never pair. Both objects' enabled components hear
// it, each with the other collider; a collider that was destroyed sends nothing. There are no
// contacts: solid colliders pass through each other.
//
// Moves asked for after this component's own fixed step (by components stepped after it) are
// carried out in its Update, so LateUpdate, and the Update of every component made after the
// physics world, see the poses of the frame's last step.
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class Rigidbody;
class SphereCollider;
class World;

class PhysicsWorld : public Component {
public:
    // This world's physics, made on first use.
    static PhysicsWorld& Ensure(World& world);
    static PhysicsWorld* Find(World& world);

    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    void Add(SphereCollider* collider);
    void Remove(SphereCollider* collider);

    // One step of `dt` seconds; dt 0 carries out pending moves only. Then triggers are reported.
    void Simulate(float dt);
    // Pairs overlapping after the last step (tests and diagnostics).
    int OverlapCount() const { return int(overlaps_.size()); }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    struct Pair {
        Handle<SphereCollider> a, b;
        const SphereCollider* rawA = nullptr;
        const SphereCollider* rawB = nullptr;
        bool Same(const Pair& o) const { return rawA == o.rawA && rawB == o.rawB; }
        bool Live() const { return a.Get() && b.Get(); }
    };
    void ReportTriggers();
    static void Deliver(SphereCollider& to, SphereCollider& other, bool enter);

    std::vector<Rigidbody*> bodies_;
    std::vector<SphereCollider*> colliders_;
    std::vector<Rigidbody*> attached_;  // per collider, refreshed every step
    std::vector<Pair> overlaps_;
    std::vector<Pair> scratch_;
};

}  // namespace engine
