// The UFO proximity trigger (reach, once until reset, the mission flags, what it hands the
// popup) and the proximity beep (interval and volume by distance, silence during questions).
#include <memory>

#include "engine/audio/AudioSource.h"
#include "game/world/MouseCapture.h"
#include "game/world/ProximityBeep.h"
#include "game/world/UfoProximityTrigger.h"
#include "game/world/UfoSpawnManager.h"
#include "tests/game/world/FlightWorld.h"

namespace agente::testing {
namespace {

using engine::Vector3;

// Stands in for the question popup of mission play: records the questions asked for.
class PopupRecorder : public engine::Component, public IQuestionOpener {
public:
    // One entry per call, in call order, so the size tells how often the trigger fired and the
    // text tells what it handed over.
    std::vector<std::string> opened;
    void AbrirPergunta(const std::string& localizacao) override { opened.push_back(localizacao); }
};

// An empty component standing in for the ship's controller. The tests look only at whether the
// trigger leaves it enabled.
class ShipControl : public engine::Component {};

class ProximityTest : public FlightWorld {
protected:
    // Starts a new world, so pointers kept from an earlier Build must not be used after this call.
    // The popup and the spawner are deliberately not linked to the trigger.
    void Build(bool withSpawner = true) {
        Rebuild();
        ship = world->CreateObject("Nave");
        control = ship->AddComponent<ShipControl>();
        ufo = world->CreateObject("UFO");
        popup = world->CreateObject("Popup")->AddComponent<PopupRecorder>();
        capture = world->CreateObject("Mouse")->AddComponent<MouseCapture>();
        if (withSpawner) {
            spawn = world->CreateObject("Spawner")->AddComponent<UfoSpawnManager>();
            spawn->LocalizacaoAtual = "Africa";
        }
        trigger = world->CreateObject("Trigger")->AddComponent<UfoProximityTrigger>();
        trigger->nave = ship;
        trigger->ufo = ufo;
        trigger->naveController = control;
        trigger->mouseCapture = capture;
    }
    // Along one axis, so the distance is exact in floats.
    void ShipAt(float distance) { ship->GetTransform().localPosition = {0, 0, distance}; }

    engine::GameObject* ship = nullptr;
    engine::GameObject* ufo = nullptr;
    ShipControl* control = nullptr;
    PopupRecorder* popup = nullptr;
    MouseCapture* capture = nullptr;
    UfoSpawnManager* spawn = nullptr;
    UfoProximityTrigger* trigger = nullptr;
};

TEST_F(ProximityTest, FiresWithinReachOnceUntilReset) {
    // The reach is 8 units and includes its edge: 8.0 fires and 8.01 does not. Distance 0 checks
    // that a ship exactly on the UFO fires too.
    struct Case {
        float distance;
        bool fires;
    } cases[] = {{8.0f, true}, {8.01f, false}, {0, true}, {7.99f, true}, {50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        Build();
        ShipAt(c.distance);
        // Ten frames within reach, so a trigger that fired on each frame would record ten
        // questions instead of one.
        Frames(10);
        EXPECT_EQ(popup->opened.size(), c.fires ? 1u : 0u);
        EXPECT_EQ(trigger->ativado, c.fires);
        // Firing also takes control away from the ship and releases the pointer, so that the
        // player can answer. Out of reach, both stay as they were.
        EXPECT_EQ(control->Enabled(), !c.fires);
        EXPECT_EQ(services.GetInput().PointerLocked(), !c.fires);  // captured at start
    }
    Build();
    ShipAt(3);
    Frames(5);
    // The ship has not moved and is still 3 units away, so the reset alone must be enough for a
    // second firing. Exactly two entries show that it fires once per reset.
    trigger->ResetTrigger();
    Frames(5);
    EXPECT_EQ(popup->opened, (std::vector<std::string>{"Africa", "Africa"}));
}

TEST_F(ProximityTest, HandsThePopupTheRegionOrNothing) {
    for (bool withSpawner : {true, false}) {
        Build(withSpawner);
        // Linked by nothing: the trigger finds the popup and the spawner on its first frame.
        ShipAt(4);
        Frames(1);
        // Stops the test if nothing was recorded, because the next line reads the first entry.
        ASSERT_EQ(popup->opened.size(), 1u);
        EXPECT_EQ(popup->opened[0], withSpawner ? "Africa" : "");
        EXPECT_EQ(trigger->popupController.Get(), popup);
    }
}

TEST_F(ProximityTest, SilentUnlessTheMissionRunsWithNoQuestionOpen) {
    // Each value breaks a single condition while the ship stays 2 units from the UFO, well inside
    // the reach, so distance cannot be what keeps the trigger silent.
    enum class Block { Terminada, Aberta, Inativa, UfoHidden, NoPopup, NoShip };
    for (Block b : {Block::Terminada, Block::Aberta, Block::Inativa, Block::UfoHidden,
                    Block::NoPopup, Block::NoShip}) {
        SCOPED_TRACE(int(b));
        Build();
        ShipAt(2);
        switch (b) {
            case Block::Terminada:
                MissionState::Of(services.Services()).MissaoTerminada = true;
                break;
            case Block::Aberta:
                MissionState::Of(services.Services()).PerguntaAberta = true;
                break;
            case Block::Inativa:
                MissionState::Of(services.Services()).MissaoAtiva = false;
                break;
            case Block::UfoHidden:
                ufo->SetActive(false);
                break;
            case Block::NoPopup:
                // Destroys the whole object and the recorder with it, which is why the check on
                // the recorded questions is skipped for this case.
                world->Destroy(&popup->GetGameObject());
                break;
            case Block::NoShip:
                world->Destroy(ship);
                break;
        }
        Frames(5);
        if (b != Block::NoPopup) {
            EXPECT_TRUE(popup->opened.empty());
        }
        EXPECT_FALSE(trigger->ativado);
        // The control component sits on the ship and goes away with it, so it may be read only
        // when the ship was kept.
        if (b != Block::NoShip) {
            EXPECT_TRUE(control->Enabled());
        }
    }
}

class BeepTest : public FlightWorld {
protected:
    // The ship stays at the origin, so the UFO's x coordinate is the distance itself.
    void Build(float distance) {
        Rebuild();
        auto* ship = world->CreateObject("Nave");
        auto* ufo = world->CreateObject("UFO");
        ufo->GetTransform().localPosition = {distance, 0, 0};
        source = world->CreateObject("Beep")->AddComponent<engine::AudioSource>();
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = "beep";
        clip->samples.assign(2205, 0.5f);
        source->clip = clip;
        beep = source->GetGameObject().AddComponent<ProximityBeep>();
        beep->nave = ship;
        beep->ufo = ufo;
        beep->audioSource = source;
    }
    engine::AudioSource* source = nullptr;
    ProximityBeep* beep = nullptr;
};

TEST_F(BeepTest, IntervalAndVolumeFollowTheDistance) {
    // Both values run linearly between 60 and 800 units and are held at the ends. At 430 the
    // fraction is 370 / 740 = 0.5, giving an interval of 0.15 + 0.5 × 1.05 = 0.675 and a volume of
    // 0.7 - 0.5 × 0.5 = 0.45.
    struct Case {
        float distance, interval, volume;
    } cases[] = {{30, 0.15f, 0.7f}, {60, 0.15f, 0.7f},  {430, 0.675f, 0.45f},
                 {800, 1.2f, 0.2f}, {1000, 1.2f, 0.2f}, {245, 0.4125f, 0.575f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        Build(c.distance);
        // A short step, because the interval is measured by counting frames and can be no finer
        // than one of them.
        const double dt = 0.005;
        world->Step(dt);  // the first active frame beeps
        EXPECT_EQ(source->OneShotCount(), 1);
        EXPECT_NEAR(source->volume, c.volume, 1e-5f);
        EXPECT_NEAR(beep->timer, c.interval, 1e-5f);
        int frames = 0;
        // The limit of 1000 frames is 5 s, well past the longest interval of 1.2 s. It ends the
        // loop if the second beep never comes.
        while (source->OneShotCount() == 1 && frames < 1000) {
            world->Step(dt);
            ++frames;
        }
        EXPECT_EQ(source->OneShotCount(), 2);
        // The beep can only fall on a frame, so the count may be off by up to one step; the small
        // extra allows for rounding.
        EXPECT_NEAR(frames * dt, c.interval, dt + 1e-6);
    }
}

TEST_F(BeepTest, SilentWhileAQuestionIsOpenOrBeforeTheMission) {
    struct Case {
        bool ativa, aberta;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        Build(100);
        MissionState::Of(services.Services()).MissaoAtiva = c.ativa;
        MissionState::Of(services.Services()).PerguntaAberta = c.aberta;
        // Lies outside the 0.2 to 0.7 range the beep uses, so any write to the volume during the
        // silence would show.
        source->volume = 1;
        // Two seconds, longer than the longest interval, so a beep that was merely delayed would
        // still be counted.
        Frames(100);
        EXPECT_EQ(source->OneShotCount(), 0);
        EXPECT_EQ(source->volume, 1.0f);
        EXPECT_EQ(beep->timer, 0.0f);
    }
}

TEST_F(BeepTest, EqualDistancesMeanTheNearSettings) {
    Build(500);
    // With no span between near and far, the fraction would divide by zero. The near values are
    // expected instead, even though the UFO is 500 units away.
    beep->distanciaLonge = beep->distanciaPerto = 60;
    world->Step(0.02);
    EXPECT_NEAR(source->volume, 0.7f, 1e-6f);
    EXPECT_NEAR(beep->timer, 0.15f, 1e-6f);
}

}  // namespace
}  // namespace agente::testing
