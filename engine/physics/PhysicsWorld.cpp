// Stepping bodies and reporting trigger overlaps.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
// Keeps flat lists of one world's bodies and sphere colliders, steps the bodies, then turns sphere
// overlaps into enter and exit callbacks. Both FixedUpdate and Update lead to Simulate, which
// steps first and reports after, so callbacks see the new poses. ReportTriggers builds the step's
// pairs in scratch_, swaps them with overlaps_ and calls Deliver for the differences. Colliders
// that are disabled, inactive or frozen are left out of the pairs, so an overlap they were in
// counts as ended.
bool Participates(const Component* c) {
    return c && c->IsActiveAndEnabled() && !c->GetGameObject().Frozen();
}
}  // namespace

PhysicsWorld* PhysicsWorld::Find(World& world) {
    return world.FindObjectOfType<PhysicsWorld>(true);
}

PhysicsWorld& PhysicsWorld::Ensure(World& world) {
    if (auto* found = Find(world)) return *found;
    GameObject* holder = world.CreateObject("PhysicsWorld");
    world.KeepAcrossScenes(holder);
    return *holder->AddComponent<PhysicsWorld>();
}

void PhysicsWorld::Awake() {
    // Bodies and colliders made before this world's physics existed join it now.
    for (auto* b : GetWorld().FindObjectsOfType<Rigidbody>(true)) Add(b);
    for (auto* c : GetWorld().FindObjectsOfType<SphereCollider>(true)) Add(c);
    overlaps_.reserve(64);
    scratch_.reserve(64);
}

// A body can arrive twice, through the sweep in Awake and through its own Awake; the search keeps
// a single entry, so it moves once per step.
void PhysicsWorld::Add(Rigidbody* body) {
    if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}
void PhysicsWorld::Remove(Rigidbody* body) {
    std::erase(bodies_, body);
}
void PhysicsWorld::Add(SphereCollider* collider) {
    if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end())
        colliders_.push_back(collider);
}
void PhysicsWorld::Remove(SphereCollider* collider) {
    std::erase(colliders_, collider);
}

void PhysicsWorld::FixedUpdate() {
    Simulate(float(Time().fixedDeltaTime));
}

void PhysicsWorld::Update() {
    for (auto* b : bodies_)
        if (b->HasPendingMove()) {
            Simulate(0);
            return;
        }
}

void PhysicsWorld::Simulate(float dt) {
    // Bodies of a scene that is being left stand still, like the rest of that scene.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* b = bodies_[i];
        if (b->GetGameObject().Frozen() || !b->GetGameObject().ActiveInHierarchy()) continue;
        // With dt 0 a body without a pending move is skipped, because Step would overwrite the
        // previous pose its drawing glides from.
        if (dt > 0 || b->HasPendingMove()) b->Step(dt);
    }
    ReportTriggers();
}

void PhysicsWorld::ReportTriggers() {
    attached_.clear();
    // Filled in the order of colliders_, so attached_[i] belongs to colliders_[i] and the parent
    // search runs once per collider, not per pair.
    for (auto* c : colliders_)
        attached_.push_back(Participates(c) ? c->AttachedRigidbody() : nullptr);

    scratch_.clear();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        SphereCollider* a = colliders_[i];
        if (!Participates(a)) continue;
        for (size_t j = i + 1; j < colliders_.size(); ++j) {
            SphereCollider* b = colliders_[j];
            if (!Participates(b)) continue;
            if (!a->isTrigger && !b->isTrigger) continue;
            if (!attached_[i] && !attached_[j]) continue;
            if (attached_[i] == attached_[j]) continue;
            float reach = a->WorldRadius() + b->WorldRadius();
            // Squared lengths spare a square root. Touching is not overlapping: two radii of 0.5
            // at distance 1 give 1 >= 1 and no pair.
            if ((a->WorldCenter() - b->WorldCenter()).SqrMagnitude() >= reach * reach) continue;
            // Ordered by address so the same two colliders always make the same pair.
            SphereCollider* lo = std::min(a, b);
            SphereCollider* hi = std::max(a, b);
            scratch_.push_back({lo, hi, lo, hi});
        }
    }

    // Callbacks may destroy or disable colliders; the lists are settled before any of them runs.
    overlaps_.swap(scratch_);
    // After the swap scratch_ holds the previous step's pairs. If it has 1-2 and 2-3 and the new
    // list has 2-3 and 3-4, then 1-2 exits here, 3-4 enters below and 2-3 stays silent.
    for (const Pair& was : scratch_) {
        bool still = std::any_of(overlaps_.begin(), overlaps_.end(),
                                 [&](const Pair& p) { return p.Same(was); });
        if (still) continue;
        SphereCollider* a = was.a.Get();
        SphereCollider* b = was.b.Get();
        if (!a || !b) continue;
        Deliver(*a, *b, false);
        Deliver(*b, *a, false);
    }
    for (size_t k = 0; k < overlaps_.size(); ++k) {
        Pair now = overlaps_[k];
        // A destroyed collider's address may be reused by a new one, so an old pair counts only
        // while both its handles are live.
        bool before = std::any_of(scratch_.begin(), scratch_.end(),
                                  [&](const Pair& p) { return p.Live() && p.Same(now); });
        if (before) continue;
        SphereCollider* a = now.a.Get();
        SphereCollider* b = now.b.Get();
        if (!a || !b) continue;
        Deliver(*a, *b, true);
        if (now.b.Get() && now.a.Get()) Deliver(*b, *a, true);
    }
}

void PhysicsWorld::Deliver(SphereCollider& to, SphereCollider& other, bool enter) {
    GameObject& self = to.GetGameObject();
    Rigidbody* body = to.AttachedRigidbody();
    GameObject* bodyObject = body ? &body->GetGameObject() : nullptr;
    for (GameObject* target : {&self, bodyObject == &self ? nullptr : bodyObject}) {
        if (!target) continue;
        // By index: a callback may add components to the object.
        for (size_t i = 0; i < target->Components().size(); ++i) {
            Component* c = target->Components()[i].get();
            // Checked for each component just before its call, since an earlier callback may have
            // disabled or destroyed it.
            if (c->destroyed_ || !c->awoken_ || !c->IsActiveAndEnabled() || target->Frozen())
                continue;
            if (enter)
                c->OnTriggerEnter(other);
            else
                c->OnTriggerExit(other);
        }
    }
}

}  // namespace engine
