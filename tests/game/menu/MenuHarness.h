// The menus' test bed: a headless game against a scripted loopback server, with the real scene
// builders of the menus, the boot's kept objects (server clients, music), empty stand-ins for
// the scenes the menus lead to, and a test browser that records the URLs it is asked to open.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDump.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneBuilders.h"
#include "game/session/SessionStore.h"
#include "tests/support/RecordingBrowser.h"
#include "tests/support/ScriptedGameTest.h"

namespace menutest {

using testsupport::RecordingBrowser;

using testsupport::Held;
using testsupport::Json;

class MenuTest : public testsupport::ScriptedGameTest {
public:
    static constexpr const char* kConfigPath = "/api/get_configuracao_app.php";
    static constexpr const char* kToken = "TOKEN-DO-AGENTE-42";

    MenuTest() : ScriptedGameTest(&browser) {
        engine::Platform::ResetDisplayState();
        Build({{"MainMenuScene", agente::BuildMainMenuScene},
               {"PerfilScene", agente::BuildPerfilScene},
               {"ComprarTokensScene", agente::BuildComprarTokensScene},
               {"RegrasScene", agente::BuildRegrasScene},
               {"ConfiguracoesScene", agente::BuildConfiguracoesScene}},
              {"LoginScene", "JogarScene", "ResultadosScene", "SampleScene", "Vazia"});
        server.On(
            "GET", kConfigPath,
            Json(
                R"({"ok":true,"msg":"","mensagem_publica":"","manutencao":"N","preco_token":"2.50"})"));
    }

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

    bool WaitRequests(const std::string& path, size_t count) {
        return RunUntil([&] { return server.RequestsTo(path).size() >= count; });
    }

    RecordingBrowser browser;
};

}  // namespace menutest
