// Trigger volumes: which pairs report, enter and exit exactly once, and what disabling, hiding
// and destroying a collider report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Places sphere colliders, steps the world and compares the messages that each object's listener
// collected. They are kept as text in order of arrival, so comparing a whole list also catches
// repeated, missing or swapped events. Bodies made by the helper are kinematic, so they move when
// a test calls MovePosition and not through gravity or contact. A change to a collider or object
// is followed by a step before its effect is checked.
class Listener : public Component {
public:
    std::vector<std::string> events;

protected:
    void OnTriggerEnter(Collider& other) override {
        events.push_back("enter " + other.GetGameObject().Name());
    }
    void OnTriggerExit(Collider& other) override {
        events.push_back("exit " + other.GetGameObject().Name());
    }
};

// The pointers refer to things that belong to the world and must not be used once the object is
// destroyed. body is null when Make was told to add none.
struct Thing {
    GameObject* object;
    SphereCollider* collider;
    Listener* listener;
    Rigidbody* body;
};

Thing Make(World& world, const std::string& name, Vector3 at, float radius, bool trigger,
           bool withBody) {
    GameObject* o = world.CreateObject(name);
    o->GetTransform().localPosition = at;
    auto* c = o->AddComponent<SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    auto* l = o->AddComponent<Listener>();
    Rigidbody* rb = nullptr;
    if (withBody) {
        rb = o->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->isKinematic = true;
    }
    return {o, c, l, rb};
}

using Events = std::vector<std::string>;

TEST(TriggerTest, WhichPairsReport) {
    struct Case {
        const char* name;
        bool triggerA, bodyA, triggerB, bodyB;
        bool reports;
    } cases[] = {
        {"trigger zone and a moving body", true, false, false, true, true},
        {"two triggers, one with a body", true, true, true, false, true},
        {"two solid colliders", false, true, false, true, false},
        {"a trigger and a static collider", true, false, false, false, false},
    };
    for (const auto& c : cases) {
        World world;
        Thing a = Make(world, "A", {0, 0, 0}, 1, c.triggerA, c.bodyA);
        // The centres are 1.5 apart and the radii add up to 2, so the spheres overlap in each case
        // and the flags alone decide what is reported.
        Thing b = Make(world, "B", {1.5f, 0, 0}, 1, c.triggerB, c.bodyB);
        world.Step(0.02);
        // A pair reports when at least one side is a trigger and at least one has a body. The
        // third case has two bodies but no trigger, the fourth a trigger but no body. When a pair
        // reports, both sides hear it.
        Events expectedA = c.reports ? Events{"enter B"} : Events{};
        Events expectedB = c.reports ? Events{"enter A"} : Events{};
        EXPECT_EQ(a.listener->events, expectedA) << c.name;
        EXPECT_EQ(b.listener->events, expectedB) << c.name;
    }
}

TEST(TriggerTest, AMovingBodyEntersAndLeavesOnce) {
    World world;
    Thing zone = Make(world, "Zone", {0, 0, 0}, 5, true, false);
    zone.object->GetTransform().localScale = {2, 2, 2};  // world radius 10
    Thing ship = Make(world, "Ship", {-12, 0, 0}, 1, false, true);
    std::vector<float> enteredAt, leftAt;
    // Thirty moves of one unit take the ship from -12, outside the zone, to 18, well past the far
    // edge.
    for (int i = 0; i < 30; ++i) {
        ship.body->MovePosition(ship.body->Position() + Vector3{1, 0, 0});
        // The list growing during a step is what ties an event to the position at which it
        // happened.
        size_t before = ship.listener->events.size();
        world.Step(0.02);
        if (ship.listener->events.size() > before) {
            // Searching backwards from index 0 can match at the start alone, so this tests for the
            // prefix.
            bool entered = ship.listener->events.back().rfind("enter", 0) == 0;
            (entered ? enteredAt : leftAt).push_back(ship.body->Position().x);
        }
    }
    EXPECT_EQ(ship.listener->events, (Events{"enter Zone", "exit Zone"}));
    EXPECT_EQ(zone.listener->events, (Events{"enter Ship", "exit Ship"}));
    ASSERT_EQ(enteredAt.size(), 1u);
    ASSERT_EQ(leftAt.size(), 1u);
    EXPECT_NEAR(enteredAt[0], -10.0f, 1.01f);  // radii 10 + 1 touch at 11
    // The ship moves in whole units, so the exit comes at 11 or 12, depending on whether touching
    // counts as overlap, and the entry likewise at -11 or -10. The tolerance of 1.01 admits
    // either.
    EXPECT_NEAR(leftAt[0], 11.0f, 1.01f);
}

TEST(TriggerTest, DisablingOrHidingLeavesAndDestroyingIsSilent) {
    enum class Way { DisableCollider, HideObject, DestroyObject };
    struct Case {
        Way way;
        Events shipHears;
    } cases[] = {
        {Way::DisableCollider, {"enter Zone", "exit Zone", "enter Zone"}},
        {Way::HideObject, {"enter Zone", "exit Zone", "enter Zone"}},
        {Way::DestroyObject, {"enter Zone"}},
    };
    for (const auto& c : cases) {
        World world;
        Thing zone = Make(world, "Zone", {0, 0, 0}, 5, true, false);
        // At distance 1 the ship starts inside the zone, so the first step reports the entry
        // without any movement.
        Thing ship = Make(world, "Ship", {1, 0, 0}, 1, false, true);
        world.Step(0.02);
        switch (c.way) {
            case Way::DisableCollider:
                zone.collider->SetEnabled(false);
                break;
            case Way::HideObject:
                zone.object->SetActive(false);
                break;
            case Way::DestroyObject:
                world.Destroy(zone.object);
                break;
        }
        world.Step(0.02);
        // A second step with the zone gone shows that the exit is not reported again.
        world.Step(0.02);
        // The destroyed zone is left out here because its pointers are no longer valid.
        if (c.way == Way::DisableCollider) zone.collider->SetEnabled(true);
        if (c.way == Way::HideObject) zone.object->SetActive(true);
        world.Step(0.02);
        // The ship's listener is the one compared because the ship survives all three cases.
        EXPECT_EQ(ship.listener->events, c.shipHears) << int(c.way);
        // Once switched back on, the zone forms one pair with the ship again; a destroyed zone
        // must leave no pair behind.
        EXPECT_EQ(PhysicsWorld::Find(world)->OverlapCount(), c.way == Way::DestroyObject ? 0 : 1);
    }
}

TEST(TriggerTest, CollidersOfOneBodyNeverPairAndDisabledListenersHearNothing) {
    World world;
    Thing ship = Make(world, "Ship", {0, 0, 0}, 1, false, true);
    // The wing is a child of the ship and has no body of its own, so its collider counts as part
    // of the ship's body.
    GameObject* wing = world.CreateObject("Wing", ship.object);
    auto* wingCollider = wing->AddComponent<SphereCollider>();
    wingCollider->isTrigger = true;
    auto* wingListener = wing->AddComponent<Listener>();
    Thing zone = Make(world, "Zone", {0.5f, 0, 0}, 1, true, false);
    // Disabled before the first step, so even the first entry must not be delivered.
    zone.listener->SetEnabled(false);
    world.Step(0.02);
    EXPECT_TRUE(zone.listener->events.empty());
    // The wing's trigger meets the zone, and the body's object hears it too.
    EXPECT_EQ(wingListener->events, (Events{"enter Zone"}));
    // One entry comes from the ship's own collider and one from the wing's. Neither list names the
    // ship or the wing, so the two colliders did not pair with each other although they share a
    // centre.
    EXPECT_EQ(ship.listener->events, (Events{"enter Zone", "enter Zone"}));
}

}  // namespace
