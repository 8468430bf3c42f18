// Routines awaiting HTTP transfers inside the frame loop, and what happens to a transfer when its
// routine's owner goes away mid-wait.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpPollService.h"
#include "engine/scene/World.h"
#include "tests/support/ScriptedServer.h"

using namespace engine;
using testsupport::ScriptedServer;

namespace {

// Starts coroutines that send a request to a scripted server, steps the world until a wanted state
// is reached, then checks whether the coroutine went on and how many transfers the client still
// counts. Each test hands its routine the address of a local Outcome, so that object has to
// outlive the routine. One flag is set before the wait and one after it, which tells a suspended
// routine from a resumed one.
struct Outcome {
    bool sent = false;
    bool resumed = false;
    HttpResponse response;
};

// The transfer handle is a local of the coroutine, so it lives in the suspended frame and goes
// when that frame is destroyed. The url is taken by value because a reference to a caller's
// temporary could dangle once the routine suspends.
Routine Fetch(HttpClient& http, std::string url, Outcome* out) {
    HttpRequest request;
    request.url = std::move(url);
    auto transfer = http.Send(std::move(request));
    out->sent = true;
    co_await WaitDone(*transfer);
    out->resumed = true;
    out->response = transfer->Response();
}

// A nested step, as a server client's request routine runs inside its caller's routine.
Routine Caller(HttpClient& http, std::string url, Outcome* out) {
    co_await Fetch(http, std::move(url), out);
}

struct Controller : Component {};

class HttpRoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddService(&poll);
        world.RegisterScene(
            "Menu", [](World& w) { w.CreateObject("Controller")->AddComponent<Controller>(); });
        world.RegisterScene("Outra", [](World&) {});
        world.LoadSceneNow("Menu");
    }
    // Steps frames of 20 ms until `until` holds or wall time runs out.
    template <class F>
    bool StepUntil(F until, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!until() && std::chrono::steady_clock::now() < end) {
            world.Step(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return until();
    }

    // Destroyed in reverse: the world (and the transfers its routines hold) first, the server last.
    ScriptedServer server;
    Settings settings;
    HttpClient http{settings};
    HttpPollService poll{http};
    World world;
};

TEST_F(HttpRoutineTest, RoutineResumesWithTheResponse) {
    server.On("GET", "/api/get_versao.php", {200, R"({"ok":true,"versao":"1.0"})"});
    Outcome out;
    world.FindObjectOfType<Controller>()->StartRoutine(
        Caller(http, server.Url("/api/get_versao.php"), &out));
    // No frame has been stepped yet, so StartRoutine itself has to run both nested routines up to
    // the wait.
    EXPECT_TRUE(out.sent);
    EXPECT_FALSE(out.resumed);
    ASSERT_TRUE(StepUntil([&] { return out.resumed; }));
    EXPECT_TRUE(out.response.ok);
    EXPECT_EQ(out.response.body, R"({"ok":true,"versao":"1.0"})");
    EXPECT_EQ(http.ActiveTransfers(), 0);
}

TEST_F(HttpRoutineTest, OwnerGoingAwayMidWaitReleasesTheTransfer) {
    enum class Leave { DestroyObject, DestroyComponent, LoadScene };
    for (Leave leave : {Leave::DestroyObject, Leave::DestroyComponent, Leave::LoadScene}) {
        SCOPED_TRACE(static_cast<int>(leave));
        // The three rounds share one fixture and each takes the controller away, so Menu is loaded
        // again to make a new one.
        world.LoadSceneNow("Menu");
        server.On("GET", "/api/iniciar_missao.php",
                  {200, R"({"ok":true})", "application/json", {}, 0, true});
        Outcome out;
        auto* controller = world.FindObjectOfType<Controller>();
        ASSERT_NE(controller, nullptr);
        controller->StartRoutine(Caller(http, server.Url("/api/iniciar_missao.php"), &out));
        ASSERT_TRUE(StepUntil([&] { return server.HeldCount() == 1; }));
        EXPECT_EQ(http.ActiveTransfers(), 1);

        switch (leave) {
            case Leave::DestroyObject:
                world.Destroy(&controller->GetGameObject());
                break;
            case Leave::DestroyComponent:
                world.Destroy(controller);
                break;
            case Leave::LoadScene:
                ASSERT_TRUE(world.LoadScene("Outra"));
                break;
        }
        // One frame lets the removal take effect. The server still holds the reply, so the count
        // can fall to 0 by the transfer being dropped but not by its finishing.
        world.Step(0.02);
        EXPECT_EQ(http.ActiveTransfers(), 0);

        server.ReleaseHeld();
        ASSERT_TRUE(server.WaitForHeld(0, 10));
        // Twenty frames, 0.4 s of game time, give a late resume the chance to show while out is
        // still alive.
        for (int i = 0; i < 20; ++i) world.Step(0.02);
        EXPECT_FALSE(out.resumed);
    }
}

// Between two frames the frame wait runs what a completion sets off: the resumed routine, the
// follow-up request it sends and the scene load it asks for, all inside one wait; a routine
// waiting for the next frame stays put.
Routine FetchTwiceThenLeave(World& world, HttpClient& http, const ScriptedServer& server,
                            Outcome* first, Outcome* second) {
    co_await Fetch(http, server.Url("/api/get_versao.php"), first);
    Routine followUp = Fetch(http, server.Url("/api/get_premios.php"), second);
    co_await followUp;
    world.LoadScene("Outra");
}

Routine NextFrameThenMark(bool* marked) {
    co_await NextFrame();
    *marked = true;
}

TEST_F(HttpRoutineTest, FrameWaitRunsCompletionsAsTheyArrive) {
    server.On("GET", "/api/get_versao.php", {200, R"({"ok":true})", "application/json", {}, 0.02});
    server.On("GET", "/api/get_premios.php", {200, R"({"ok":true})", "application/json", {}, 0.02});
    Outcome first, second;
    bool nextFrame = false;
    GameObject* kept = world.CreateObject("Kept");
    world.KeepAcrossScenes(kept);
    kept->AddComponent<Controller>()->StartRoutine(NextFrameThenMark(&nextFrame));
    world.FindObjectOfType<Controller>()->StartRoutine(
        FetchTwiceThenLeave(world, http, server, &first, &second));
    int64_t frame = world.Time().frameCount;

    poll.WaitUntil(world, HttpPollService::Clock::now() + std::chrono::milliseconds(600));
    EXPECT_EQ(world.CurrentSceneName(), "Outra");
    EXPECT_TRUE(first.response.ok);
    EXPECT_TRUE(second.response.ok);
    EXPECT_EQ(world.Time().frameCount, frame);
    EXPECT_FALSE(nextFrame);
    world.Step(0.02);
    EXPECT_TRUE(nextFrame);
}

}  // namespace
