// Every registered scene, built headless with the boot's kept objects and the demo player logged
// in against agente-server, settles (its requests answered, no scene change pending) and then
// runs its idle frames without one heap allocation on the frame's thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/EngineServices.h"
#include "game/nav/SceneNames.h"
#include "game/play/MissionCountdownStart.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "tests/e2e/MenuFlowSupport.h"

namespace {

constexpr int kSettledFrames = 30;  // frames without a transfer or a scene change
constexpr int kIdleFrames = 90;     // three seconds at the harness's 30 frames a second

class IdleFrameAllocationTest : public menuflow::MenuFlow {
protected:
    // Steps until the scene has stood still (no transfer, no load asked for) for a while; false
    // when that does not happen within the wall-time limit.
    bool Settle() {
        int quiet = 0;
        std::string scene = World().CurrentSceneName();
        return harness.RunUntil(
            [&] {
                bool still = World().Services().http.ActiveTransfers() == 0 &&
                             !World().LoadPending() && World().CurrentSceneName() == scene;
                scene = World().CurrentSceneName();
                quiet = still ? quiet + 1 : 0;
                return quiet >= kSettledFrames;
            },
            30);
    }

    // Heap allocations on this thread over `frames` frames.
    long Allocations(int frames) {
        long before = bench::threadAllocations;
        for (int i = 0; i < frames; ++i) harness.Step();
        return bench::threadAllocations - before;
    }
};

TEST_F(IdleFrameAllocationTest, EveryRegisteredSceneIdlesWithoutAllocating) {
    LogInAndReachTheMenu(menuflow::kDemoEmail, menuflow::kDemoPassword);
    std::vector<std::string> scenes = World().SceneNames();
    ASSERT_FALSE(scenes.empty());
    for (const std::string& name : scenes) {
        SCOPED_TRACE("scene " + name);
        ASSERT_TRUE(World().LoadSceneNow(name));
        ASSERT_TRUE(Settle()) << "still busy in " << World().CurrentSceneName();
        long allocations = Allocations(kIdleFrames);
        EXPECT_EQ(allocations, 0) << kIdleFrames << " idle frames of " << name << " (standing in "
                                  << World().CurrentSceneName() << ")";
    }
}

// Flying over the planet is not idle, and allocates nothing either: forward held, the mouse
// turning a little every frame.
TEST_F(IdleFrameAllocationTest, AFlyingFrameAllocatesNothing) {
    LogInAndReachTheMenu(menuflow::kDemoEmail, menuflow::kDemoPassword);
    // A recorded mission session, as a card's start leaves it; the flight begins at "GO".
    agente::MissionSessionRuntime::Of(harness.Services())
        .Set(World().Services().preferences, 1, 1, "sessao-voo");
    ASSERT_TRUE(World().LoadSceneNow(agente::SceneNames::kSampleScene));
    harness.Step();  // the first frame stops the clock for the countdown
    // Flying starts once the countdown has shown "GO" and put itself away.
    auto* countdown = World().FindObjectOfType<agente::MissionCountdownStart>();
    ASSERT_NE(countdown, nullptr);
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            return agente::MissionState::Of(harness.Services()).MissaoAtiva &&
                   countdown->Terminou();
        },
        30));
    ASSERT_TRUE(Settle());
    engine::GameObject* nave = World().Find("Nave_Homem");
    ASSERT_NE(nave, nullptr);
    engine::Vector3 start = nave->GetTransform().Position();
    engine::Input& input = World().Services().input;
    input.SetKey(engine::Key::W, true);
    long before = bench::threadAllocations;
    for (int i = 0; i < kIdleFrames; ++i) {
        input.AddMouseMotion(4, 0);
        harness.Step();
    }
    EXPECT_EQ(bench::threadAllocations - before, 0);
    input.SetKey(engine::Key::W, false);
    EXPECT_GT((nave->GetTransform().Position() - start).Magnitude(), 1.0f) << "the ship flew";
}

// The counter sees what a frame allocates: a component that allocates every frame is caught.
struct AllocatesEveryFrame : engine::Component {
    void Update() override { kept.push_back(std::string(64, 'x')); }
    std::vector<std::string> kept;
};

TEST_F(IdleFrameAllocationTest, AFrameThatAllocatesIsCounted) {
    LogInAndReachTheMenu(menuflow::kDemoEmail, menuflow::kDemoPassword);
    ASSERT_TRUE(Settle());
    World().CreateObject("Leaky")->AddComponent<AllocatesEveryFrame>();
    harness.Step();
    EXPECT_GE(Allocations(10), 10);
}

}  // namespace
