// Whole flows of the menus against agente-server, inside this process: the game's real scenes
// and kept objects on a headless harness, the demo account logged in through the login scene as
// a person does, and a browser that records what the game asks it to open.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/GameHarness.h"
#include "tests/support/RecordingBrowser.h"
#include "tests/support/ServerProcess.h"

namespace menuflow {

using testsupport::kDemoEmail;
using testsupport::kDemoPassword;

// The order named in a checkout page's address, as the shop's return page reads it.
inline std::string OrderIdOf(const std::string& checkoutUrl) {
    std::string marker = "order_id=";
    size_t at = checkoutUrl.find(marker);
    return at == std::string::npos
               ? ""
               : httplib::detail::decode_url(checkoutUrl.substr(at + marker.size()), true);
}

using testsupport::RecordingBrowser;

class MenuFlow : public ::testing::Test {
public:
    // `scoring`: a fair server unless the flow plays a mission at the harness's pace (frames of a
    // fixed step, faster than the server's clock, the ship put over each UFO), which speaks the
    // plain protocol.
    explicit MenuFlow(
        testsupport::ServerProcess::Scoring scoring = testsupport::ServerProcess::Scoring::Fair)
        : server({"--auto-confirm"}, scoring), harness(server.BaseUrl(), &browser) {}

    void SetUp() override {
        ASSERT_TRUE(server.Started()) << server.Error();
        agente::RegisterGameScenes(World());
        // As --scene does: the boot's kept objects, then the scene.
        agente::CreateBootKeptObjects(World());
        World().LoadSceneNow("LoginScene");
    }

    engine::World& World() { return harness.World(); }
    template <class T>
    T* Widget(const std::string& name) {
        engine::GameObject* o = World().Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    std::string Label(const std::string& name) {
        auto* t = Widget<engine::Text>(name);
        return t ? t->PlainText() : "(sem " + name + ")";
    }
    bool WaitScene(const std::string& scene, double seconds = 20) {
        // The scene has run its first frame once it is current and a frame went by.
        bool ok = harness.RunUntil([&] { return World().CurrentSceneName() == scene; }, seconds);
        harness.Step();
        return ok;
    }
    bool WaitLabel(const std::string& name, const std::string& text, double seconds = 20) {
        return harness.RunUntil([&] { return Label(name) == text; }, seconds);
    }
    // A person's typing and clicks.
    void Type(const std::string& name, const std::string& text) {
        auto* input = Widget<engine::InputField>(name);
        ASSERT_NE(input, nullptr) << name;
        ASSERT_TRUE(input->Activate()) << name;
        input->SelectAll();
        input->Backspace();
        input->TypeText(text);
        input->Deactivate();
    }
    void Click(const std::string& name) {
        auto* button = Widget<engine::Button>(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->Click()) << name;
    }

    void LogInAndReachTheMenu(const std::string& email, const std::string& password) {
        ASSERT_EQ(World().CurrentSceneName(), "LoginScene");
        harness.Step();
        Type("inputEmail", email);
        Type("inputPassword", password);
        Click("btnLogin");
        ASSERT_TRUE(WaitScene("MainMenuScene")) << Label("txtFeedback");
    }

    testsupport::ServerProcess server;
    testsupport::GameHarness harness;
    RecordingBrowser browser;
};

}  // namespace menuflow
