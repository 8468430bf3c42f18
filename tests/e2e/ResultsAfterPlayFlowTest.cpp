// The road of one mission to its ranking, in this process against agente-server: the demo player
// logs in, the running mission's session is opened and stored as its card's play action does,
// the player answers eight UFOs in the gameplay scene (five right) and sends the result from the
// summary, and the provisional ranking opens with the player's own line marked; that line opens
// no detail while the mission runs.
#include <gtest/gtest.h>

#include "engine/core/WallClock.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Toggle.h"
#include "game/missions/MissionCardUI.h"
#include "game/missions/PremioAtualRuntime.h"
#include "game/nav/ResultadosContext.h"
#include "game/nav/SceneNames.h"
#include "game/net/ApiResultHolder.h"
#include "game/play/IniciarMissaoApi.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaPopupController.h"
#include "game/results/ResultadosScene2Manager.h"
#include "game/session/SessionStore.h"
#include "game/world/NaveSphereController.h"
#include "tests/e2e/MenuFlowSupport.h"
#include "tests/support/GameplayActions.h"

using namespace agente;

namespace {

class ResultsAfterPlayFlow : public menuflow::MenuFlow {
protected:
    // Eight UFOs reached at once and answered by the bank's key: the plain protocol's pace.
    ResultsAfterPlayFlow() : MenuFlow(testsupport::ServerProcess::Scoring::Client) {}

    // The ship put over the UFO, until the popup asks.
    void Reach() { testsupport::ReachUfo(harness, 10); }
    void Answer(PerguntaPopupController* popup, bool right) {
        testsupport::AnswerPopup(harness, popup, right);
    }
};

TEST_F(ResultsAfterPlayFlow, AFinishedMissionOpensItsProvisionalRankingWithThePlayersLine) {
    // The game's clock reads the server's: the demo mission is running now.
    harness.Clock().Set(engine::SystemWallClock().LocalNow());
    LogInAndReachTheMenu(menuflow::kDemoEmail, menuflow::kDemoPassword);
    int demo = World().Services().preferences.GetInt(SessionStore::kIdUsuario);
    Click("btnJogar");
    ASSERT_TRUE(WaitScene("JogarScene"));

    // The running mission the demo player signed up for, once its card knows the player's state.
    MissionCardUI* card = nullptr;
    ASSERT_TRUE(harness.RunUntil([&] {
        for (MissionCardUI* c : World().FindObjectsOfType<MissionCardUI>())
            if (c->premio && c->premio->nome_premio == "Consola portátil" && c->btnAcaoText &&
                c->btnAcaoText->GetText() == "Jogar" && c->btnAcao->IsInteractable())
                card = c;
        return card != nullptr;
    }));
    // What the card's play action does: the session opened on the server and stored with the
    // current prize, then the gameplay scene.
    engine::Preferences& prefs = World().Services().preferences;
    PremioModelDTO premio = *card->premio;
    ApiResultHolder<IniciarMissaoResponse> started;
    card->StartRoutine(IniciarMissaoApi::GetOrCreateInstance(World())->IniciarMissao(
        demo, premio.id_premio, started.Callback()));
    ASSERT_TRUE(harness.RunUntil([&] { return started.finished; }));
    ASSERT_TRUE(started.Succeeded()) << started.message;
    PremioAtualRuntime::Of(harness.Services()).Guardar(prefs, premio);
    MissionSessionRuntime::Of(harness.Services())
        .Set(prefs, started.answer->id_usuario, started.answer->id_premio,
             started.answer->token_sessao);
    World().LoadScene(SceneNames::kSampleScene);
    ASSERT_TRUE(WaitScene(SceneNames::kSampleScene));
    int prize = premio.id_premio;

    auto* popup = World().FindObjectOfType<PerguntaPopupController>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(
        harness.RunUntil([&] { return MissionState::Of(harness.Services()).MissaoAtiva; }, 20));
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        Reach();
        Answer(popup, n <= 5);
    }
    // The summary's button sends the result; the ranking takes over.
    ASSERT_TRUE(popup->btnValidar->Click());
    ASSERT_TRUE(WaitScene("ResultadosScene2", 30)) << World().CurrentSceneName();
    auto* m = World().FindObjectOfType<ResultadosScene2Manager>();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(harness.RunUntil([&] { return m->respostaCache.has_value(); }, 20))
        << Label("txtHeader");
    harness.RunFrames(3);
    EXPECT_EQ(ResultadosContext::Of(harness.Services()).SelectedPremioId, prize);
    EXPECT_EQ(ResultadosContext::Of(harness.Services()).HighlightUserId, demo);
    EXPECT_TRUE(ResultadosContext::Of(harness.Services()).IsProvisorio);
    EXPECT_EQ(Label("txtTitulo"), "Resultados provisórios");

    ASSERT_TRUE(m->minhaLinhaRect) << "the player's row is on the page shown";
    engine::GameObject& row = m->minhaLinhaRect->GetGameObject();
    auto* text = row.GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->PlainText().find("AgenteDemo | 5 certas |"), std::string::npos)
        << text->PlainText();
    EXPECT_EQ(text->color, m->corMeuUser);
    EXPECT_FALSE(row.GetComponentInChildren<engine::Button>(true)->interactable)
        << "no answers while the mission runs";
}

}  // namespace
