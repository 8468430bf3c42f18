// The login scene as the tests open it: the real builder with the login client placed as the
// boot does, against a scripted loopback server, with the scenes it opens stubbed so each test
// sees only what the login did.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/account/LoginApiService.h"
#include "game/account/LoginManager.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/scenes/SceneBuilders.h"
#include "tests/game/account/SessionTestSupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedServer.h"

namespace logintest {

inline constexpr const char* kLoginPath = "/api/login.php";
inline constexpr const char* kToken = "tok-login-3a9c77e1f0";

// A login answer for player `id`.
inline std::string LoginAnswer(int id, const std::string& token = kToken,
                               const std::string& expira = "2026-06-08 12:00:00") {
    return R"({"ok":true,"msg":"Login efetuado com sucesso.","id_usuario":)" + std::to_string(id) +
           R"(,"nome":"Ana Silva","nickname":"AnaS","email":"ana@orbital.pt","numero_tokens":42,)"
           R"("auth_token":")" +
           token + R"(","sessao_expira_em":")" + expira + "\"}";
}

class LoginFixture : public ::testing::Test {
public:
    LoginFixture() : harness(server.BaseUrl()) {
        auto& world = harness.World();
        world.RegisterScene("LoginScene", agente::BuildLoginScene);
        world.RegisterScene("MainMenuScene", [](engine::World&) {});
        world.RegisterScene("ResultadosScene2", [](engine::World&) {});
        world.RegisterScene("Empty", [](engine::World&) {});
        server.On("POST", kLoginPath, sessiontest::Json(LoginAnswer(5)));
    }
    // Opens the login scene with the login client placed, and lets the form set itself up.
    void Open() {
        auto& world = harness.World();
        if (!agente::LoginApiService::Instance(world))
            world.CreateObject("LoginApiService")->AddComponent<agente::LoginApiService>();
        world.LoadSceneNow("LoginScene");
        harness.RunFrames(3);
    }
    template <class T>
    T* Widget(const char* name) {
        auto* o = harness.World().Find(name, true);
        return o ? o->GetComponent<T>() : nullptr;
    }
    engine::InputField* Email() { return Widget<engine::InputField>("inputEmail"); }
    engine::InputField* Password() { return Widget<engine::InputField>("inputPassword"); }
    engine::Text* Feedback() { return Widget<engine::Text>("txtFeedback"); }
    engine::Button* LoginButton() { return Widget<engine::Button>("btnLogin"); }
    engine::Toggle* Remember() { return Widget<engine::Toggle>("toggleRememberMe"); }
    agente::LoginManager* Manager() {
        return harness.World().FindObjectOfType<agente::LoginManager>();
    }
    std::string Scene() { return harness.World().CurrentSceneName(); }

    // Types the form and presses the button, as a person does.
    void Submit(const std::string& email, const std::string& password) {
        Email()->SetText(email);
        Password()->SetText(password);
        LoginButton()->Click();
    }
    // Runs the attempt to its end: the scene the login then opened, or "" when it ended on the
    // form.
    std::string RunAttempt() {
        auto& world = harness.World();
        int loads = world.SceneLoadCount();
        EXPECT_TRUE(harness.RunUntil([&] {
            return world.SceneLoadCount() > loads || world.LoadPending() ||
                   (Manager() && !Manager()->loginEmCurso);
        }));
        harness.Step();
        return world.SceneLoadCount() > loads ? Scene() : "";
    }

    testsupport::ScriptedServer server;
    testsupport::GameHarness harness;
};

}  // namespace logintest
