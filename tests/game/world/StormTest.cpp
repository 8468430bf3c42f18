// Storm zones slow the ship through the real trigger volumes: one zone, two overlapping zones,
// an extra exit, and other objects passing through.
#include <vector>

#include "game/world/StormSlowZone.h"
#include "tests/game/world/FlightWorld.h"

namespace agente::testing {
namespace {

using engine::Input;
using engine::Vector3;

class StormTest : public FlightWorld {
protected:
    // A storm sphere on the ship's path: `degrees` along the great circle from the start over +z.
    engine::GameObject* Storm(const std::string& name, float degrees, float radius) {
        float a = degrees * engine::Mathf::Deg2Rad;
        auto* o = world->CreateObject(name);
        o->GetTransform().localPosition = Vector3{0, std::cos(a), std::sin(a)} * FlightRadius();
        o->AddComponent<engine::SphereCollider>()->radius = radius;
        o->AddComponent<StormSlowZone>();
        return o;
    }

    struct Leg {
        int zonas;    // storm count before the step
        float speed;  // units per second over the step
    };
    std::vector<Leg> Fly(int frames) {
        std::vector<Leg> legs;
        for (int i = 0; i < frames; ++i) {
            int zonas = controller->zonasTempestadeAtivas;
            Vector3 before = ShipPos();
            Frames(1);
            // The chord of so short an arc is the arc to a millionth.
            legs.push_back({zonas, engine::Distance(before, ShipPos()) / 0.02f});
        }
        return legs;
    }

    // The storm counts seen along the flight, each run once.
    static std::vector<int> Sequence(const std::vector<Leg>& legs) {
        std::vector<int> seq;
        for (const auto& l : legs)
            if (seq.empty() || seq.back() != l.zonas) seq.push_back(l.zonas);
        return seq;
    }

    static void ExpectSpeedsFollowTheCount(const std::vector<Leg>& legs) {
        for (size_t i = 0; i < legs.size(); ++i)
            EXPECT_NEAR(legs[i].speed, legs[i].zonas >= 1 ? 11.5f : 23.0f, 0.01f) << "leg " << i;
    }

    void StartFlying() {
        MakeShip();
        services.GetInput().SetAxisOverride("Vertical", 1);
        Frames(2);  // placed, then the input is read
    }
};

TEST_F(StormTest, OneZoneHalvesTheSpeedWhileInside) {
    Storm("Tempestade", 6, 3);
    StartFlying();
    auto legs = Fly(150);
    EXPECT_EQ(Sequence(legs), (std::vector<int>{0, 1, 0}));
    ExpectSpeedsFollowTheCount(legs);
    // Inside for about the sphere's width (2 × (3 + 1)) at half speed.
    int inside = 0;
    for (const auto& l : legs) inside += l.zonas == 1;
    EXPECT_NEAR(inside * 0.02f * 11.5f, 8.0f, 0.5f);
}

TEST_F(StormTest, TwoOverlappingZonesCountTwiceAndSlowUntilBothAreLeft) {
    Storm("TempestadeA", 6, 3);
    Storm("TempestadeB", 8, 3);
    StartFlying();
    auto legs = Fly(200);
    EXPECT_EQ(Sequence(legs), (std::vector<int>{0, 1, 2, 1, 0}));
    ExpectSpeedsFollowTheCount(legs);
}

TEST_F(StormTest, AnExtraExitKeepsTheCountAtZeroAndFullSpeedReturns) {
    Storm("Tempestade", 6, 3);
    StartFlying();
    std::vector<Leg> legs;
    while (controller->zonasTempestadeAtivas == 0 && legs.size() < 200) {
        auto more = Fly(1);
        legs.push_back(more[0]);
    }
    ASSERT_EQ(controller->zonasTempestadeAtivas, 1);
    controller->SairZonaTempestade();  // an exit without its entry
    controller->SairZonaTempestade();
    EXPECT_EQ(controller->zonasTempestadeAtivas, 0);
    auto after = Fly(100);  // leaves the real zone: one more exit
    EXPECT_EQ(Sequence(after), (std::vector<int>{0}));
    ExpectSpeedsFollowTheCount(after);
}

TEST_F(StormTest, OnlyTheNamedShipWithItsControllerIsSlowed) {
    Storm("Tempestade", 6, 3);
    StartFlying();
    // A UFO that flies like the ship, under another name, through the same storm.
    auto* ufo = world->CreateObject("UFO");
    ufo->GetTransform().localPosition = {0, 10, 0};
    ufo->AddComponent<engine::Rigidbody>();
    ufo->AddComponent<engine::SphereCollider>()->radius = 1;
    auto* ufoFlight = ufo->AddComponent<NaveSphereController>();
    ufoFlight->planetaCentro = planeta;
    ufoFlight->planetaCollider = planetaCollider;
    // An object with the ship's name but no controller.
    auto* decoy = world->CreateObject("Nave_Homem");
    decoy->GetTransform().localPosition = Vector3{0, std::cos(0.1047f), std::sin(0.1047f)} * 106;
    decoy->AddComponent<engine::Rigidbody>();
    decoy->AddComponent<engine::SphereCollider>();

    int ufoInside = 0;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        ufoInside += engine::Distance(ufo->GetTransform().Position(),
                                      Vector3{0, std::cos(0.1047f), std::sin(0.1047f)} * 106) < 4;
        EXPECT_EQ(ufoFlight->zonasTempestadeAtivas, 0);
    }
    EXPECT_GT(ufoInside, 10);  // it did pass through
}

}  // namespace
}  // namespace agente::testing
