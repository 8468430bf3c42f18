// The results list on its real builder against a scripted server: what it says for each answer,
// its cards' text and action buttons, a card's claim, and the final ranking a card opens.
#include <gtest/gtest.h>

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollView.h"
#include "game/results/ReivindicacaoDialogo.h"
#include "game/results/ResultadoPremioCardUI.h"
#include "game/results/ResultadosSceneManager.h"
#include "tests/game/missions/PictureSupport.h"
#include "tests/game/results/ResultsHarness.h"

using namespace agente;
using namespace resultstest;

namespace {

// The helpers read the built scene through the world and script the server through the fixture's
// base. A test sets the list's answer, opens the scene, then presses the real buttons and compares
// labels, stored preferences and the requests the server received.
class ResultadosSceneTest : public ResultsTest {
protected:
    // Gathers the card components from the scroll content in child order, so index 0 is the first
    // card shown. The result is empty when the content object is absent. The pointers belong to
    // the scene: call this again after turning a page, because the cards are rebuilt then.
    std::vector<ResultadoPremioCardUI*> Cards() {
        std::vector<ResultadoPremioCardUI*> out;
        if (auto* content = World().Find("Scroll/Viewport/Content", true))
            for (auto* c : content->Children())
                if (auto* ui = c->GetComponent<ResultadoPremioCardUI>()) out.push_back(ui);
        return out;
    }
    static std::string Action(ResultadoPremioCardUI* card) {
        return card->btnDetalhes->Label()->PlainText();
    }
    // The reply has to be scripted before the scene opens, since opening it is what starts the
    // request. The wait ends once the loading text has been replaced. A failed assertion here
    // returns from this helper only; the calling test carries on.
    void AbrirLista(const std::string& answer) {
        server.On("GET", kListaPath, Json(answer));
        Open("ResultadosScene");
        ASSERT_TRUE(RunUntil([&] { return Label("txtInfo") != "A carregar resultados..."; }))
            << Label("txtInfo");
    }
    // A paid prize (cost 8) with the player's winning line and another winner.
    static std::string Ganho(int id, const std::string& data = "", int custo = 8) {
        // The first argument of each line is the result's id: Ganho(12) gives 912 to the other
        // winner and 812 to the player. The player's line comes second, which is why tests read
        // vencedores[1]. An empty data leaves the prize unclaimed, and a custo of 0 makes it the
        // free training.
        return Premio(id, custo,
                      ",\"tem_resultados\":1,\"vencedores\":" +
                          Lista({Linha(900 + id, 3, "Outro", 8, 900, 100),
                                 Linha(800 + id, kEu, "Eu", 8, 900, 100, data)}));
    }
};

TEST_F(ResultadosSceneTest, SaysWhatTheAnswerWas) {
    struct Case {
        const char* what;
        int user;
        std::string answer;
        std::string info;
    };
    const Case cases[] = {
        {"no session", 0, "", "Sessão inválida."},
        {"no prizes", kEu, R"({"ok":true,"premios":[]})",
         "Ainda não existem resultados disponíveis."},
        {"a refusal", kEu, R"({"ok":false,"msg":"Erro."})",
         "Não foi possível carregar os resultados."},
        {"some prizes", kEu, R"({"ok":true,"premios":[)" + Ganho(12) + "]}",
         "Selecione uma missão para ver os detalhes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The user must be stored before the scene opens, as 0 has to stop the list from being
        // requested at all.
        Prefs().SetInt("id_usuario", c.user);
        // The server keeps its request log from one case to the next, so the check below compares
        // against this count and not against zero.
        size_t asked = server.RequestsTo(kListaPath).size();
        AbrirLista(c.answer);
        EXPECT_EQ(Label("txtInfo"), c.info);
        EXPECT_EQ(Label("txtTitulo"), "Resultados");
        if (c.user <= 0) {
            EXPECT_EQ(server.RequestsTo(kListaPath).size(), asked);
        }
    }
    // The scene of the last case is still open here, and its answer held one prize.
    EXPECT_EQ(Cards().size(), 1u);
}

TEST_F(ResultadosSceneTest, CardsPageAndShowTheirActions) {
    std::vector<std::string> premios;
    // Ids run from 101 to 137. A page holds 35 cards, so 37 prizes leave two for the second page.
    // The first three entries are then replaced by won prizes: unclaimed, already claimed, and
    // free.
    for (int i = 1; i <= 37; ++i) premios.push_back(Premio(100 + i, 5, ",\"tem_resultados\":0"));
    premios[0] = Ganho(12);
    premios[1] = Ganho(13, "2026-12-21 10:00:00");
    premios[2] = Ganho(14, "", 0);
    AbrirLista(R"({"ok":true,"premios":)" + Lista(premios) + "}");
    std::vector<ResultadoPremioCardUI*> cards = Cards();
    ASSERT_EQ(cards.size(), 35u);
    EXPECT_EQ(Action(cards[0]), "Reivindicar");
    EXPECT_EQ(Action(cards[1]), "Reivindicado");
    EXPECT_FALSE(cards[1]->btnDetalhes->interactable);
    EXPECT_EQ(Action(cards[2]), "Detalhes") << "the free training is never claimed";
    EXPECT_EQ(Action(cards[3]), "Detalhes");
    // Takes the text after the last line break, where the winners are listed. The player's own
    // name is green and the other winner's is yellow.
    EXPECT_EQ(cards[0]->txtInfo->GetText().substr(cards[0]->txtInfo->GetText().rfind('\n') + 1),
              "Vencedor: <color=#FFD400>Outro</color> / <color=#00FF00>Eu</color>");
    ASSERT_TRUE(Widget<engine::Button>("btnProximaPagina")->Click());
    EXPECT_EQ(Cards().size(), 2u);

    // A card opens its prize's final ranking.
    ASSERT_TRUE(Cards()[1]->btnDetalhes->Click());
    // The scene change is only looked for after a step of the harness has run.
    harness.Step();
    EXPECT_EQ(World().CurrentSceneName(), "ResultadosScene2");
    // The second page starts at index 35, so its second card is index 36, which is id 100 + 37 =
    // 137. The choice is checked both in the shared context and in the preferences.
    EXPECT_EQ(ResultadosContext::Of(harness.Services()).SelectedPremioId, 137);
    EXPECT_EQ(ResultadosContext::Of(harness.Services()).HighlightUserId, -1);
    EXPECT_FALSE(ResultadosContext::Of(harness.Services()).IsProvisorio);
    EXPECT_EQ(Prefs().GetInt(ResultadosContext::kChavePremioId), 137);
    EXPECT_EQ(Prefs().GetInt(ResultadosContext::kChaveIsProvisorio), 0);
}

// A player who scrolled to the last card of a page and turns the page starts the next one at its
// first card, in either direction.
TEST_F(ResultadosSceneTest, ANewPageOpensAtItsFirstCard) {
    std::vector<std::string> premios;
    // Two full pages of 35, so that each can be scrolled to its end; a second page of only a few
    // cards might fit in the view and prove nothing.
    for (int i = 1; i <= 70; ++i) premios.push_back(Premio(100 + i, 5, ",\"tem_resultados\":0"));
    AbrirLista(R"({"ok":true,"premios":)" + Lista(premios) + "}");
    auto* view = Widget<engine::ScrollView>("Scroll");
    auto* root = World().Find("Scroll", true);
    while (root->Parent()) root = root->Parent();
    // The order matters: the first button goes from page one to page two, the second comes back
    // from there.
    for (const char* button : {"btnProximaPagina", "btnPrimeiraPagina"}) {
        SCOPED_TRACE(button);
        // The layout is brought up to date from the topmost parent before scrolling, so that the
        // position refers to the cards now on the page. In this view 0 is the bottom and 1 the
        // top.
        engine::LayoutRebuilder::ForceRebuild(*root);
        view->SetVerticalNormalizedPosition(0);
        ASSERT_EQ(view->VerticalNormalizedPosition(), 0.0f) << "the page is taller than the view";
        ASSERT_TRUE(Widget<engine::Button>(button)->Click());
        engine::LayoutRebuilder::ForceRebuild(*root);
        EXPECT_EQ(view->VerticalNormalizedPosition(), 1.0f);
    }
}

TEST_F(ResultadosSceneTest, ACardClaimsOnceAndShowsEachOutcomeOnItsButton) {
    AbrirLista(R"({"ok":true,"premios":[)" + Ganho(12) + "," + Ganho(13) + "]}");
    ResultadoPremioCardUI* card = Cards().at(0);

    // The claim asks first, naming the prize and its value; cancelled, nothing is sent.
    auto* dialogo = World().FindObjectOfType<ReivindicacaoDialogo>(true);
    ASSERT_NE(dialogo, nullptr);
    ASSERT_TRUE(card->btnDetalhes->Click());
    ASSERT_TRUE(dialogo->Aberto());
    EXPECT_EQ(Label("txtReivindicar"),
              ReivindicacaoDialogo::TextoPergunta(card->premioAtual->nome_premio,
                                                  card->premioAtual->valor_premio));
    ASSERT_TRUE(Click("btnCancelarReivindicar"));
    // Gives a request sent by mistake a few frames to reach the server before its absence is
    // checked.
    harness.RunFrames(3);
    EXPECT_FALSE(dialogo->Aberto());
    EXPECT_TRUE(server.RequestsTo(kClaimPath).empty());

    server.On("POST", kClaimPath, Json(R"({"ok":false,"msg":"Só o vencedor."})"));
    // The wait below looks for a log message, so earlier output must not be able to satisfy it.
    harness.Logs().Clear();
    ASSERT_TRUE(card->btnDetalhes->Click());
    ASSERT_TRUE(Click("btnConfirmarReivindicar"));
    // The button reads "Reivindicar" both before the claim and after a refusal, so its text alone
    // can't tell that the answer has arrived.
    ASSERT_TRUE(RunUntil([&] {
        return harness.Logs().Contains(
            "[ResultadoPremioCardUI] Falha ao reivindicar prémio: Só o vencedor.");
    }));
    EXPECT_EQ(Action(card), "Reivindicar");
    EXPECT_TRUE(card->btnDetalhes->interactable);
    EXPECT_EQ(Label("txtTituloReivindicar"), ReivindicacaoDialogo::kTituloFalhou);
    EXPECT_EQ(Label("txtReivindicar"), "Não foi possível reivindicar o prémio: Só o vencedor.");
    ASSERT_TRUE(Click("btnConfirmarReivindicar"));  // "OK"
    EXPECT_FALSE(dialogo->Aberto());

    // The reply is held back to keep the claim in progress while further attempts are made.
    server.On(
        "POST", kClaimPath,
        Held(R"({"ok":true,"msg":"Prémio reivindicado com sucesso.","email_premiado_ok":1})"));
    ASSERT_TRUE(card->btnDetalhes->Click());
    ASSERT_TRUE(Click("btnConfirmarReivindicar"));
    EXPECT_FALSE(Click("btnConfirmarReivindicar")) << "the question is gone once answered";
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() >= 1; }));
    EXPECT_EQ(Action(card), "A Reivindicar...");
    EXPECT_FALSE(card->btnDetalhes->Click());
    // Starting the routine directly bypasses the disabled button, so the routine itself has to
    // turn the repeat away.
    card->StartRoutine(card->ReivindicarPremio());  // a second start while one is under way
    harness.RunFrames(3);
    server.ReleaseHeld();
    ASSERT_TRUE(RunUntil([&] { return Action(card) == "Reivindicado"; }));
    // One request was refused and one was held. The cancelled question, the repeated presses and
    // the direct start added none.
    EXPECT_EQ(server.RequestsTo(kClaimPath).size(), 2u);
    // What was claimed and what comes next.
    EXPECT_TRUE(dialogo->Aberto());
    EXPECT_EQ(Label("txtTituloReivindicar"), ReivindicacaoDialogo::kTituloFeito);
    EXPECT_EQ(Label("txtReivindicar"),
              ReivindicacaoDialogo::TextoConcluida(card->premioAtual->nome_premio,
                                                   card->premioAtual->valor_premio, true));
    // 800 + 12: the claim names the player's own result, not the other winner's 912.
    EXPECT_EQ(server.RequestsTo(kClaimPath).back().FormField("id_resultado"), "812");
    // This answer carries no claim date, so the card records the local time of the harness clock.
    EXPECT_EQ(card->premioAtual->vencedores[1]->data_reivindicacao,
              harness.Clock().LocalNow().Format());
    EXPECT_EQ(Action(Cards().at(1)), "Reivindicar") << "cards are independent";
    // Claimed reads as done, not as unavailable: the claimed look, not the usual one.
    auto fill = [](ResultadoPremioCardUI* c) {
        return c->btnDetalhes->GetGameObject().GetComponent<engine::Image>()->color;
    };
    // The colour is dereferenced on the next line, so it must be known to be set.
    ASSERT_TRUE(card->estiloBotao.fundoReivindicado);
    EXPECT_EQ(fill(card), *card->estiloBotao.fundoReivindicado);
    EXPECT_EQ(fill(Cards().at(1)), *card->estiloBotao.fundo);
}

// The cards of a page are built again from the list's answer whenever the page is shown: a claim
// made on a card must survive paging away and back, or the player is offered a second claim.
TEST_F(ResultadosSceneTest, AClaimMadeOnACardStaysClaimedWhenItsPageIsShownAgain) {
    std::vector<std::string> premios;
    // One prize more than a page holds, which is enough to leave the first page and return.
    for (int i = 1; i <= 36; ++i) premios.push_back(Premio(100 + i, 5, ",\"tem_resultados\":0"));
    premios[0] = Ganho(12);
    premios[1] = Ganho(13);
    AbrirLista(R"({"ok":true,"premios":)" + Lista(premios) + "}");
    server.On("POST", kClaimPath,
              Json(R"({"ok":true,"msg":"Prémio reivindicado.","data_reivindicacao":)"
                   R"("2026-12-24 07:00:00"})"));
    ASSERT_TRUE(Cards().at(0)->btnDetalhes->Click());
    ASSERT_TRUE(Click("btnConfirmarReivindicar"));
    ASSERT_TRUE(RunUntil([&] { return Action(Cards().at(0)) == "Reivindicado"; }));

    ASSERT_TRUE(Widget<engine::Button>("btnProximaPagina")->Click());
    ASSERT_TRUE(Widget<engine::Button>("btnPrimeiraPagina")->Click());
    std::vector<ResultadoPremioCardUI*> cards = Cards();
    ASSERT_EQ(cards.size(), 35u);
    EXPECT_EQ(Action(cards[0]), "Reivindicado");
    EXPECT_FALSE(cards[0]->btnDetalhes->interactable);
    // Here the answer did carry a date, and that date is kept rather than the local time.
    EXPECT_EQ(cards[0]->premioAtual->vencedores[1]->data_reivindicacao, "2026-12-24 07:00:00");
    EXPECT_EQ(Action(cards[1]), "Reivindicar") << "only the claimed prize's line";
    EXPECT_EQ(server.RequestsTo(kClaimPath).size(), 1u);
}

TEST_F(ResultadosSceneTest, EachCardDownloadsItsOwnPictureAndKeepsThePlaceholderOnAFailure) {
    testsupport::ScriptedServer::Reply png = Json(missionstest::Png(8, 4));
    png.contentType = "image/png";
    server.On("GET", "/imagens/p.png", png);
    server.On("GET", "/imagens/lixo.png", Json("isto não é uma imagem"));
    // The first card's blank imagem1 is skipped and its doubled slash is reduced to one; imagem3
    // is then not needed. The second card's path has no reply scripted in this test, the third's
    // lacks a leading slash and returns text that is no image, and the fourth has no picture.
    AbrirLista(R"({"ok":true,"premios":[)" +
               Premio(12, 8, R"(,"imagem1":" ","imagem2":"//imagens/p.png","imagem3":"/x.png")") +
               "," + Premio(13, 8, R"(,"imagem1":"/imagens/nao.png")") + "," +
               Premio(14, 8, R"(,"imagem4":"imagens/lixo.png")") + "," + Premio(15, 8) + "]}");
    std::vector<ResultadoPremioCardUI*> cards = Cards();
    ASSERT_EQ(cards.size(), 4u);
    // Waiting for a width of 8 tells the downloaded picture from a placeholder already in place.
    ASSERT_TRUE(RunUntil(
        [&] { return cards[0]->imgPremio->picture && cards[0]->imgPremio->picture->width == 8; }));
    EXPECT_EQ(cards[0]->imgPremio->picture->height, 4);
    EXPECT_TRUE(cards[0]->imgPremio->preserveAspect);
    ASSERT_TRUE(RunUntil([&] {
        return server.RequestsTo("/imagens/nao.png").size() == 1 &&
               server.RequestsTo("/imagens/lixo.png").size() == 1;
    }));
    // The requests having arrived doesn't mean their replies were handled, so some frames pass
    // before the placeholders are checked.
    harness.RunFrames(10);
    for (size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i]->imgPremio->picture, cards[i]->placeholderPremio);
    }
    EXPECT_TRUE(server.RequestsTo("/x.png").empty()) << "only the first picture";
    EXPECT_EQ(server.RequestCount(), 4u) << "the list and three pictures; none for the fourth";
}

// A winner's nickname is the player's own text: its markup is shown as written, inside the
// colour the card gives it.
TEST_F(ResultadosSceneTest, ACardShowsAWinnersNicknameAsWritten) {
    const std::string nick = "<color=#FF0000>Ana</color>";
    AbrirLista(R"({"ok":true,"premios":[)" +
               Premio(12, 8,
                      ",\"tem_resultados\":1,\"vencedores\":" +
                          Lista({Linha(901, 3, nick, 8, 900, 100)})) +
               "]}");
    ASSERT_EQ(Cards().size(), 1u);
    engine::Text* info = Cards()[0]->txtInfo.Get();
    ASSERT_NE(info, nullptr);
    // The plain text leaves out the colour tags added by the card. The nickname's own tags must
    // still be there, which shows they were treated as text and not as markup.
    const std::string plain = info->PlainText();
    EXPECT_EQ(plain.substr(plain.rfind('\n') + 1), "Vencedor: " + nick + "");
}

}  // namespace
