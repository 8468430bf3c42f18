// The game's own first scenes in the window: the boot scene stopping on its error popup when the
// device is offline, and the login scene with its accent, accented texts and a red feedback line.
#include "engine/net/Reachability.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"
#include "tests/engine/render/RenderFixture.h"

namespace agente::test {
namespace {

using namespace engine;

class GameScenesRender : public RenderFixture {
protected:
    void Open(const char* scene) {
        DeclareGameSettings(services_->GetSettings());
        RegisterGameScenes(World());
        CreateBootKeptObjects(World());
        World().LoadSceneNow(scene);
    }
    RectTransform& RectOf(const char* name) {
        GameObject* o = World().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *RectTransform::Of(*o);
    }
    static bool Yellow(Rgb c) { return c.r > 200 && c.g > 170 && c.b < 90; }
    static bool Red(Rgb c) { return c.r > 170 && c.g < 90 && c.b < 90; }
    static bool White(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
};

TEST_F(GameScenesRender, OfflineBootShowsItsPopupWithReadableText) {
    World().Services().reachability.SetOverride(false);
    Open(kBootSceneName);
    Frames(3);
    auto loading = Shot("boot-loading");
    EXPECT_GT(Ink(*loading, BoxOf(RectOf("txtVersao"))), 50) << "the version line is drawn";
    Frames(40);  // the boot waits half a second before it checks the network
    auto shot = Shot("boot-offline");
    World().Services().reachability.SetOverride(std::nullopt);
    GameObject* popup = World().Find("txtMensagemErro");
    ASSERT_NE(popup, nullptr) << "the error popup is shown";
    EXPECT_EQ(popup->GetComponent<Text>()->PlainText(),
              "Sem ligação à internet. Ligue o dispositivo a uma rede e tente novamente.");
    EXPECT_GT(Ink(*shot, BoxOf(RectOf("txtMensagemErro"))), 200);
}

TEST_F(GameScenesRender, LoginShowsTheAccentAndARedFeedbackLine) {
    Open("LoginScene");
    Frames(5);
    auto before = Shot("login");
    EXPECT_GT(Count(*before, BoxOf(RectOf("btnLogin")), Yellow), 2000) << "the yellow login button";
    EXPECT_GT(Ink(*before, BoxOf(RectOf("txtTitulo"))), 300) << "the title has glyphs";
    EXPECT_EQ(Ink(*before, BoxOf(RectOf("txtFeedback"))), 0) << "no feedback yet";

    ClickCentreOf(RectOf("btnLogin"));  // empty form
    Frames(3);
    ASSERT_EQ(World().Find("txtFeedback")->GetComponent<Text>()->PlainText(),
              "O email é obrigatório.");
    auto after = Shot("login-feedback");
    PixelBox feedback = BoxOf(RectOf("txtFeedback"));
    EXPECT_GT(Count(*after, feedback, Red), 150) << "the feedback is drawn in red";
    EXPECT_EQ(Count(*after, feedback, White), 0) << "and nothing of it in white";
}

}  // namespace
}  // namespace agente::test
