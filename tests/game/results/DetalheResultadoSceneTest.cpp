// The result detail on its real builder against a scripted server: the chosen result (context,
// then key), the summary, blocks that grow with their text and mark the answer right or wrong,
// the three failure texts, and the question report offered only to a logged-in player of a
// server that announces it.
#include <gtest/gtest.h>

#include "engine/net/ServerFeatures.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "game/results/DetalheResultadoSceneManager.h"
#include "game/results/ReportePerguntaDialogo.h"
#include "game/session/Acessibilidade.h"
#include "tests/game/results/ResultsHarness.h"

using namespace agente;
using namespace resultstest;

namespace {

class DetalheResultadoSceneTest : public ResultsTest {
protected:
    float BlockHeight(const std::string& name) {
        engine::GameObject* o = World().Find(name, true);
        return o ? engine::RectTransform::Of(*o)->Size().y : -1;
    }
    float HeightOf(const std::string& name) {
        engine::GameObject* o = World().Find(name, true);
        return o ? engine::RectTransform::Of(*o)->Size().y : 0;
    }
    std::string Pergunta(int indice, const std::string& texto, const std::string& dada = "B",
                         const std::string& certa = "A", int id = -1) {
        return "{\"indice\":" + std::to_string(indice) +
               ",\"id_pergunta\":" + std::to_string(id >= 0 ? id : 30 + indice) +
               ",\"pergunta\":\"" + texto +
               "\",\"hipotese1\":\"Lisboa\",\"hipotese2\":\"Porto\",\"hipotese3\":\"Faro\","
               "\"resposta_certa\":\"" +
               certa + "\",\"resposta_dada\":\"" + dada + "\"}";
    }
    // A detail of result 5 with these questions.
    void Detalhe(const std::vector<std::string>& perguntas) {
        server.On("GET", kDetalhePath,
                  Json(R"({"ok":true,"resultado":{"id_resultado":5,"id_usuario":7,)"
                       R"("id_premio":12,"nickname":"Eu","nome_premio":"Bicicleta",)"
                       R"("perguntas":[]},"perguntas":)" +
                       Lista(perguntas) + "}"));
        DetalheResultadoContext::Of(harness.Services()).SelectedResultadoId = 5;
        Open("DetalheResultadoScene");
        ASSERT_TRUE(RunUntil([&] { return World().Find("Pergunta_1", true) != nullptr; }));
    }
};

TEST_F(DetalheResultadoSceneTest, ShowsTheSummaryAndOneGrowingBlockPerQuestion) {
    std::string longa;
    for (int i = 0; i < 40; ++i) longa += "Uma pergunta muito comprida sobre geografia. ";
    server.On("GET", kDetalhePath,
              Json(R"({"ok":true,"resultado":{"id_resultado":5,"id_usuario":7,"id_premio":12,)"
                   R"("nickname":"Eu","numero_respostas_certas":6,"numero_pontos_total":4321,)"
                   R"("tempo_total_centisegundos":12345,"data_resultado":"2026-12-20 10:00:00",)"
                   R"("nome_premio":"Bicicleta","perguntas":[]},"perguntas":[)" +
                   Pergunta(1, "Capital de Portugal?") + "," + Pergunta(2, longa) + "]}"));
    Prefs().SetInt(DetalheResultadoContext::kChaveResultadoId, 5);  // the context is empty
    harness.Logs().Clear();
    Open("DetalheResultadoScene");
    ASSERT_TRUE(RunUntil([&] { return World().Find("Pergunta_2", true) != nullptr; }));
    EXPECT_EQ(server.RequestsTo(kDetalhePath).at(0).QueryParam("id_resultado"), "5");
    EXPECT_TRUE(harness.Logs().Contains("[DetalheResultado] resultadoId=5"));
    EXPECT_TRUE(harness.Logs().Contains(
        "[DetalheResultado] A criar bloco de texto da pergunta idx=2 id=32"));
    EXPECT_EQ(Label("txtTitulo"), "Perguntas da missão");
    EXPECT_EQ(Label("txtResumo"),
              "Prémio: Bicicleta | Agente: Eu | Certas: 6 | Pontos: 4321 | "
              "Tempo: 02:03.45 | Data do resultado: 20/12/2026 10:00");
    EXPECT_EQ(Label("Pergunta_1/Texto"),
              "Pergunta 1\n\nCapital de Portugal?\n\nA) Lisboa\nB) Porto\nC) Faro\n\n"
              "Resposta dada: B | Certa: A");
    // A wrong answer is marked so in words and shape, not in colour alone.
    EXPECT_EQ(Label("Pergunta_1/Marca"), "✘ Resposta errada");
    // Nine lines of text already pass the minimum of 180; each block is its text and its mark
    // plus margins.
    for (const char* bloco : {"Pergunta_1", "Pergunta_2"}) {
        SCOPED_TRACE(bloco);
        auto* texto = Widget<engine::Text>(std::string(bloco) + "/Texto");
        ASSERT_NE(texto, nullptr);
        EXPECT_GE(BlockHeight(bloco), 180.0f);
        EXPECT_FLOAT_EQ(BlockHeight(bloco), texto->PreferredHeight() + 12 +
                                                HeightOf(std::string(bloco) + "/Marca") + 40);
    }
    EXPECT_GT(BlockHeight("Pergunta_2"), BlockHeight("Pergunta_1") + 200) << "the long one grew";
    // The first block sits at the top of the list, the second under it.
    auto* b1 = engine::RectTransform::Of(*World().Find("Pergunta_1", true));
    auto* b2 = engine::RectTransform::Of(*World().Find("Pergunta_2", true));
    EXPECT_GT(b1->RectInParent().y, b2->RectInParent().y);
    EXPECT_FLOAT_EQ(b2->RectInParent().height, BlockHeight("Pergunta_2"));

    ASSERT_TRUE(Widget<engine::Button>("btnVoltar")->Click());
    harness.Step();
    EXPECT_EQ(World().CurrentSceneName(), "ResultadosScene2");
}

// Each block's mark: right or wrong by shape and words, in the colour-blind-safe colours when
// the player asked for them; none when the server keeps the right answer to itself.
TEST_F(DetalheResultadoSceneTest, EachAnswerIsMarkedRightOrWrongByShapeAsWellAsColour) {
    for (bool daltonismo : {false, true}) {
        SCOPED_TRACE(daltonismo ? "colour-blind markers" : "plain colours");
        agente::Acessibilidade(Prefs()).SetMarcadoresDaltonismo(daltonismo);
        Detalhe({Pergunta(1, "Capital?", "A", "A"), Pergunta(2, "Rio?", "C", "B"),
                 Pergunta(3, "Serra?", "(sem resposta)", "C"), Pergunta(4, "Ilha?", "A", "")});
        const struct {
            const char* bloco;
            const char* marca;
            bool certa;
        } cases[] = {{"Pergunta_1", "✔ Resposta certa", true},
                     {"Pergunta_2", "✘ Resposta errada", false},
                     {"Pergunta_3", "✘ Resposta errada", false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.bloco);
            auto* marca = Widget<engine::Text>(std::string(c.bloco) + "/Marca");
            ASSERT_NE(marca, nullptr);
            EXPECT_EQ(marca->GetText(), c.marca);
            EXPECT_EQ(marca->color, agente::Acessibilidade::MarcaResposta(c.certa, daltonismo).cor);
        }
        EXPECT_EQ(World().Find("Pergunta_4/Marca", true), nullptr) << "no key, no mark";
    }
}

// The report is offered only when the server announced it and a player is logged in, and only
// for a question the bank has; a server that announces nothing gets the plain detail.
TEST_F(DetalheResultadoSceneTest, TheReportIsOfferedOnlyWhenAnnouncedToALoggedInPlayer) {
    struct Case {
        bool anunciado, sessao;
    };
    for (Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.anunciado ? "announced" : "not announced") +
                     (c.sessao ? ", logged in" : ", no login"));
        harness.Services().serverFeatures.Announce(
            c.anunciado ? std::vector<std::string>{"hora_servidor", "reportar_pergunta"}
                        : std::vector<std::string>{});
        agente::SessionStore(Prefs()).SetAuthToken(c.sessao ? kToken : "");
        Detalhe({Pergunta(1, "Capital?"), Pergunta(2, "Sem pergunta", "A", "-", 0)});
        EXPECT_EQ(World().Find("Pergunta_1/btnReportar", true) != nullptr, c.anunciado && c.sessao);
        EXPECT_EQ(World().Find("Pergunta_2/btnReportar", true), nullptr) << "no bank question";
        EXPECT_EQ(Label("Pergunta_1/Marca"), "✘ Resposta errada") << "the detail as ever";
    }
}

// Reporting: no reason, no sending; the reason goes with the token and the question's and the
// result's ids, once however fast "Enviar" is pressed; the question's button then says it was
// reported and cannot be pressed again. A refusal is told on the dialogue, which stays open.
TEST_F(DetalheResultadoSceneTest, AReasonIsSentOnceAndTheQuestionSaysItWasReported) {
    constexpr const char* kReportPath = "/api/reportar_pergunta.php";
    harness.Services().serverFeatures.Announce({"reportar_pergunta"});
    server.On("POST", kReportPath,
              Json(R"({"ok":false,"msg":"As perguntas só podem ser reportadas depois do fim da )"
                   R"(missão."})"));
    Detalhe({Pergunta(1, "Capital?"), Pergunta(2, "Rio?")});
    ASSERT_TRUE(Widget<engine::Button>("Pergunta_2/btnReportar")->Click());
    harness.RunFrames(1);
    auto* dialogo = World().FindObjectOfType<agente::ReportePerguntaDialogo>();
    ASSERT_NE(dialogo, nullptr);
    EXPECT_TRUE(dialogo->Aberto());
    EXPECT_EQ(Label("txtTituloReportar"), "Reportar a pergunta 2");
    auto* enviar = Widget<engine::Button>("btnEnviarReporte");
    EXPECT_FALSE(enviar->Click()) << "no reason chosen yet";
    auto* motivo = Widget<engine::Dropdown>("dropdownMotivo");
    ASSERT_EQ(motivo->Options().size(), agente::ReportePerguntaDialogo::kMotivos.size() + 1);
    ASSERT_TRUE(motivo->Choose(2));  // "Pergunta confusa"

    // Refused: said on the dialogue, in the error colour; it stays open to try again.
    ASSERT_TRUE(enviar->Click());
    ASSERT_TRUE(RunUntil([&] { return !dialogo->envioEmCurso; }));
    EXPECT_TRUE(dialogo->Aberto());
    EXPECT_EQ(Label("txtFeedbackReportar"),
              "As perguntas só podem ser reportadas depois do fim da missão.");
    EXPECT_EQ(Widget<engine::Text>("txtFeedbackReportar")->color, engine::Color::Red());

    server.On("POST", kReportPath,
              Json(R"({"ok":true,"msg":"Obrigado, agente. A pergunta vai ser revista.",)"
                   R"("ja_reportada":0})"));
    size_t before = server.RequestsTo(kReportPath).size();
    EXPECT_TRUE(enviar->Click());
    EXPECT_FALSE(enviar->Click()) << "a second press while it is sent does nothing";
    ASSERT_TRUE(RunUntil([&] { return !dialogo->Aberto(); }));
    auto sent = server.RequestsTo(kReportPath);
    ASSERT_EQ(sent.size(), before + 1);
    const testsupport::ScriptedServer::Fields expected = {{"auth_token", kToken},
                                                          {"id_resultado", "5"},
                                                          {"id_pergunta", "32"},
                                                          {"motivo", "pergunta_confusa"}};
    EXPECT_EQ(sent.back().form, expected);
    EXPECT_FALSE(harness.Logs().Contains(kToken)) << "the token never reaches the log";
    auto* botao = Widget<engine::Button>("Pergunta_2/btnReportar");
    EXPECT_FALSE(botao->interactable);
    EXPECT_EQ(botao->Label()->GetText(), agente::DetalheResultadoSceneManager::kReportada);
    EXPECT_TRUE(Widget<engine::Button>("Pergunta_1/btnReportar")->interactable);
}

TEST_F(DetalheResultadoSceneTest, EachFailureLeavesTheListEmptyWithItsText) {
    struct Case {
        const char* what;
        int chosen;  // context value (-1: nothing chosen, and no key)
        std::string answer;
        std::string summary;
        bool asks;
    };
    const Case cases[] = {
        {"nothing chosen", -1, "", "Não foi possível carregar o detalhe do resultado.", false},
        {"ok without a result", 5, R"({"ok":true,"msg":""})",
         "Não foi possível carregar o detalhe da missão.", true},
        {"a refusal", 5, R"({"ok":false,"msg":"Só depois do fim."})",
         "Não foi possível carregar o detalhe da missão.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs().DeleteKey(DetalheResultadoContext::kChaveResultadoId);
        DetalheResultadoContext::Of(harness.Services()).SelectedResultadoId = c.chosen;
        server.On("GET", kDetalhePath, Json(c.answer));
        size_t asked = server.RequestsTo(kDetalhePath).size();
        Open("DetalheResultadoScene");
        ASSERT_TRUE(RunUntil([&] { return Label("txtResumo") == c.summary; }))
            << Label("txtResumo");
        EXPECT_EQ(server.RequestsTo(kDetalhePath).size(), asked + (c.asks ? 1 : 0));
        EXPECT_TRUE(RowNames().empty());
    }
}

// The nickname in the summary is the player's own text: its markup is shown as written.
TEST_F(DetalheResultadoSceneTest, TheSummaryShowsTheNicknameAsWritten) {
    server.On("GET", kDetalhePath,
              Json(R"({"ok":true,"resultado":{"id_resultado":5,"id_usuario":7,"id_premio":12,)"
                   R"("nickname":"<b>Eu</b> &amp;","nome_premio":"Bicicleta","perguntas":[]},)"
                   R"("perguntas":[)" +
                   Pergunta(1, "Capital de Portugal?") + "]}"));
    DetalheResultadoContext::Of(harness.Services()).SelectedResultadoId = 5;
    Open("DetalheResultadoScene");
    ASSERT_TRUE(RunUntil([&] { return World().Find("Pergunta_1", true) != nullptr; }));
    EXPECT_NE(Label("txtResumo").find("| Agente: <b>Eu</b> &amp; |"), std::string::npos)
        << Label("txtResumo");
}

}  // namespace
