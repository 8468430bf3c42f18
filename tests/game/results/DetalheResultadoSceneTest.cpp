// The result detail on its real builder against a scripted server: the chosen result (context,
// then key), the summary, blocks that grow with their text, and the three failure texts.
#include <gtest/gtest.h>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/results/ResultsHarness.h"

using namespace agente;
using namespace resultstest;

namespace {

class DetalheResultadoSceneTest : public ResultsTest {
protected:
    float BlockHeight(const std::string& name) {
        auto* e = Widget<engine::LayoutElement>(name);
        return e ? e->preferredHeight : -1;
    }
    std::string Pergunta(int indice, const std::string& texto) {
        return "{\"indice\":" + std::to_string(indice) +
               ",\"id_pergunta\":" + std::to_string(30 + indice) + ",\"pergunta\":\"" + texto +
               "\",\"hipotese1\":\"Lisboa\",\"hipotese2\":\"Porto\",\"hipotese3\":\"Faro\","
               "\"resposta_certa\":\"A\",\"resposta_dada\":\"B\"}";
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
    // Nine lines of text already pass the minimum of 180; each block is its text plus margins.
    for (const char* bloco : {"Pergunta_1", "Pergunta_2"}) {
        SCOPED_TRACE(bloco);
        auto* texto = Widget<engine::Text>(std::string(bloco) + "/Texto");
        ASSERT_NE(texto, nullptr);
        EXPECT_GE(BlockHeight(bloco), 180.0f);
        EXPECT_FLOAT_EQ(BlockHeight(bloco), texto->PreferredHeight() + 40);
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
