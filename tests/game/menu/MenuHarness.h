// The menus' test bed: a headless game against a scripted loopback server, with the real scene
// builders of the menus, the boot's kept objects (server clients, music), empty stand-ins for
// the scenes the menus lead to, and a test browser that records the URLs it is asked to open.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/net/UrlOpener.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDump.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneBuilders.h"
#include "game/session/SessionStore.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedServer.h"

namespace menutest {

class RecordingBrowser : public engine::UrlOpener {
public:
    engine::Status Open(const std::string& url) override {
        opened.push_back(url);
        return failWith.empty() ? engine::Status::Ok() : engine::Status::Fail(failWith);
    }
    std::vector<std::string> opened;
    std::string failWith;
};

inline testsupport::ScriptedServer::Reply Json(std::string body, int status = 200) {
    testsupport::ScriptedServer::Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

inline testsupport::ScriptedServer::Reply Held(std::string body) {
    auto r = Json(std::move(body));
    r.hold = true;
    return r;
}

class MenuTest : public ::testing::Test {
public:
    static constexpr const char* kConfigPath = "/api/get_configuracao_app.php";
    static constexpr const char* kToken = "TOKEN-DO-AGENTE-42";

    MenuTest() : harness(server.BaseUrl(), &browser) {
        engine::Platform::ResetDisplayState();
        engine::World& w = World();
        w.RegisterScene("MainMenuScene", agente::BuildMainMenuScene);
        w.RegisterScene("PerfilScene", agente::BuildPerfilScene);
        w.RegisterScene("ComprarTokensScene", agente::BuildComprarTokensScene);
        w.RegisterScene("RegrasScene", agente::BuildRegrasScene);
        for (const char* other :
             {"LoginScene", "JogarScene", "ResultadosScene", "SampleScene", "Vazia"})
            w.RegisterScene(other, [](engine::World&) {});
        agente::CreateBootKeptObjects(w);
        w.LoadSceneNow("Vazia");
        server.On(
            "GET", kConfigPath,
            Json(
                R"({"ok":true,"msg":"","mensagem_publica":"","manutencao":"N","preco_token":"2.50"})"));
    }

    engine::World& World() { return harness.World(); }
    engine::Preferences& Prefs() { return harness.Prefs(); }

    // A logged-in player as the login leaves the session.
    void LogIn(int id = 7, const std::string& nickname = "Falcao", int tokens = 12) {
        Prefs().SetInt("id_usuario", id);
        Prefs().SetString("Nickname", nickname);
        Prefs().SetString("nickname", nickname);
        Prefs().SetInt("numero_tokens", tokens);
        Prefs().SetInt("tokens", tokens);
        Prefs().SetInt("sessao_ativa", 1);
        agente::SessionStore(Prefs()).SetAuthToken(kToken);
        EXPECT_TRUE(Prefs().Save().ok);
    }

    // Opens `scene` as a scene change does, and runs its first frame.
    void Open(const std::string& scene) {
        World().LoadSceneNow(scene);
        harness.Step();
    }

    template <class T>
    T* Widget(const std::string& name) {
        engine::GameObject* o = World().Find(name, true);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<T>() : nullptr;
    }
    std::string Label(const std::string& name) { return Widget<engine::Text>(name)->GetText(); }
    bool Click(const std::string& name) { return Widget<engine::Button>(name)->Click(); }
    // Types into an input as a person does.
    void Type(const std::string& name, const std::string& text) {
        auto* input = Widget<engine::InputField>(name);
        ASSERT_TRUE(input->Activate()) << name;
        input->SelectAll();
        input->Backspace();
        input->TypeText(text);
        input->Deactivate();
    }

    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10) {
        return harness.RunUntil(done, wallSeconds);
    }
    bool WaitScene(const std::string& scene) {
        return RunUntil([&] { return World().CurrentSceneName() == scene; });
    }
    bool WaitRequests(const std::string& path, size_t count) {
        return RunUntil([&] { return server.RequestsTo(path).size() >= count; });
    }

    testsupport::ScriptedServer server;
    testsupport::GameHarness harness;
    RecordingBrowser browser;
};

}  // namespace menutest
