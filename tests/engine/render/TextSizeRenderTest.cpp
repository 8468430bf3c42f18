// The largest text size with the real fonts, in a portrait and a landscape window: every shown
// label of the menus and of the flight view (the points, a question open, the answer's longest
// line) has the room its text needs — its box as tall as its wrapped lines, a line that does
// not wrap no wider than its box — and the question stays clear of the points.
#include <chrono>

#include "engine/core/Settings.h"
#include "engine/net/HttpPollService.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextScale.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaPopupController.h"
#include "game/play/PerguntasCache.h"
#include "game/scenes/GameScenes.h"
#include "tests/engine/render/RenderFixture.h"

namespace agente::test {
namespace {

using namespace engine;

class TextSizeRender : public RenderFixture, public ::testing::WithParamInterface<bool> {
protected:
    void AdjustWindow(WindowOptions& options) override {
        options.fixedSize = true;
        options.width = GetParam() ? 1280 : 720;
        options.height = GetParam() ? 720 : 1280;
    }
    void Open(const char* scene) {
        World().LoadSceneNow(scene);
        Frames(3);
    }
    // Every shown label with a text, checked for room; how many were.
    int ExpectRoomForEveryLabel(const char* scene) {
        LayoutRebuilder::RebuildAll(World());
        int checked = 0;
        for (Text* t : World().FindObjectsOfType<Text>()) {
            if (!t->IsShown() || t->PlainText().empty()) continue;
            const RectTransform* rect = RectTransform::Of(t->GetGameObject());
            if (!rect || !rect->RootCanvas()) continue;
            Vector2f box = rect->Size();
            if (t->wrap)
                EXPECT_LE(t->PreferredHeight(), box.y + 1)
                    << scene << ": " << t->GetGameObject().Path() << " \"" << t->PlainText()
                    << "\" in " << box.x << "x" << box.y;
            else
                EXPECT_LE(t->PreferredWidth(), box.x + 1)
                    << scene << ": " << t->GetGameObject().Path() << " \"" << t->PlainText()
                    << "\" in " << box.x << "x" << box.y;
            ++checked;
        }
        return checked;
    }
};

TEST_P(TextSizeRender, AtTheLargestTextSizeEveryLabelHasRoomForItsText) {
    DeclareGameSettings(services_->GetSettings());
    RegisterGameScenes(World());
    CreateBootKeptObjects(World());
    TextScale::Set(World().Services(), 1.5f);
    for (const char* scene :
         {"LoginScene", "RegistarScene", "ForgotPasswordScene", "MainMenuScene", "PerfilScene",
          "ComprarTokensScene", "RegrasScene", "TermosScene", "ConfiguracoesScene"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        EXPECT_GT(ExpectRoomForEveryLabel(scene), 1);
        Shot(std::string("texto150-") + scene + (GetParam() ? "-paisagem" : "-retrato"));
    }

    // The flight view with a question open, then the longest answer line after it.
    PerguntasCache::Of(World().Services())
        .Carregar5PorLocalizacao({{1, "Europa",
                                   "Qual destes rios atravessa mais capitais europeias do que "
                                   "qualquer outro?",
                                   "Danúbio", "Reno", "Tejo", "1"}});
    // No server answers here: the bank's request fails at once and the mission plays the
    // questions the device kept.
    ASSERT_TRUE(World().Services().settings.Set("server_url", "http://127.0.0.1:9").ok);
    HttpPollService poll(services_->GetHttp());
    World().AddService(&poll);
    MissionSessionRuntime::Of(World().Services())
        .Set(World().Services().preferences, 5, 9, "sess-texto-150");
    Open("SampleScene");
    // The countdown runs on the wall clock.
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!MissionState::Of(World().Services()).MissaoAtiva &&
           std::chrono::steady_clock::now() < fim)
        Frames(1);
    ASSERT_TRUE(MissionState::Of(World().Services()).MissaoAtiva) << "the countdown reached GO";
    auto* popup = World().FindObjectOfType<PerguntaPopupController>();
    ASSERT_NE(popup, nullptr);
    popup->AbrirPergunta("Europa");
    Frames(3);
    ASSERT_TRUE(popup->perguntaAtual.has_value());
    ExpectRoomForEveryLabel("SampleScene, a question open");
    UiRect pontos = RectTransform::Of(*World().Find("PainelPontos", true))->CanvasRect();
    UiRect pergunta = RectTransform::Of(*World().Find("MolduraPergunta", true))->CanvasRect();
    EXPECT_GE(pontos.y, pergunta.y + pergunta.height - 0.5f) << "the question covers the points";
    Shot(std::string("texto150-pergunta") + (GetParam() ? "-paisagem" : "-retrato"));
    popup->popup->SetActive(false);
    popup->txtFeedback->SetText(
        "✘ Resposta errada! -30000 pontos\nA resposta certa era B — São Tomé e Príncipe");
    popup->txtFeedback->GetGameObject().SetActive(true);
    Frames(2);
    ExpectRoomForEveryLabel("SampleScene, after a wrong answer");
    Shot(std::string("texto150-errada") + (GetParam() ? "-paisagem" : "-retrato"));
    MissionSessionRuntime::Of(World().Services()).Clear(World().Services().preferences);
    World().RemoveService(&poll);
}

INSTANTIATE_TEST_SUITE_P(Window, TextSizeRender, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Landscape") : std::string("Portrait");
                         });

}  // namespace
}  // namespace agente::test
