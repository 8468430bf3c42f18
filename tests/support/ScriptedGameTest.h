// What the scene test beds share: a headless game harness against a scripted loopback server,
// the real builders of the scenes under test with empty stand-ins for the scenes they lead to,
// the boot's kept objects, and the scripted answers they are fed.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedServer.h"

namespace testsupport {

inline ScriptedServer::Reply Json(std::string body, int status = 200) {
    ScriptedServer::Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// An answer the server keeps back until the test lets it go.
inline ScriptedServer::Reply Held(std::string body) {
    auto r = Json(std::move(body));
    r.hold = true;
    return r;
}

// The component that runs a request's routine in a test: one stands in a plain "Test" scene.
struct RoutineHost : engine::Component {};

inline void RegisterHostScene(engine::World& world) {
    world.RegisterScene(
        "Test", [](engine::World& w) { w.CreateObject("host")->AddComponent<RoutineHost>(); });
}

class ScriptedGameTest : public ::testing::Test {
public:
    // `browser` (not owned), when given, receives the URLs the game asks to open.
    explicit ScriptedGameTest(engine::UrlOpener* browser = nullptr)
        : harness(server.BaseUrl(), browser) {}

    // Registers the real `builders` and an empty stand-in for each of `standIns`, makes the
    // boot's kept objects and waits in "Vazia" (one of the stand-ins).
    void Build(std::initializer_list<std::pair<const char*, engine::SceneBuilder>> builders,
               std::initializer_list<const char*> standIns) {
        engine::World& w = World();
        for (const auto& [name, builder] : builders) w.RegisterScene(name, builder);
        for (const char* other : standIns) w.RegisterScene(other, [](engine::World&) {});
        agente::CreateBootKeptObjects(w);
        w.LoadSceneNow("Vazia");
    }

    engine::World& World() { return harness.World(); }
    engine::Preferences& Prefs() { return harness.Prefs(); }

    // Opens `scene` as a scene change does, and runs its first frame.
    void Open(const std::string& scene) {
        World().LoadSceneNow(scene);
        harness.Step();
    }

    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10) {
        return harness.RunUntil(done, wallSeconds);
    }
    bool WaitScene(const std::string& scene) {
        return RunUntil([&] { return World().CurrentSceneName() == scene; });
    }

    ScriptedServer server;
    GameHarness harness;
};

}  // namespace testsupport
