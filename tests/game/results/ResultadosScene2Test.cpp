// The ranking scene on its real builder against a scripted server: the player's page, colours,
// paging and the scroll to the player's row; the kinds of page with their messages; the header;
// the context resolution; the back targets; the top block's claim; opening a result's detail.
#include <gtest/gtest.h>

#include "engine/net/ServerFeatures.h"
#include "engine/ui/ConfettiBurst.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VerticalLayout.h"
#include "game/missions/PremioDetalheContext.h"
#include "game/missions/RemoteImageCache.h"
#include "game/results/ReivindicacaoDialogo.h"
#include "game/results/ResultadoLinhaButton.h"
#include "game/results/ResultadosManager.h"
#include "game/results/ResultadosScene2Manager.h"
#include "tests/game/missions/PictureSupport.h"
#include "tests/game/results/ResultsHarness.h"

using namespace agente;
using namespace resultstest;

namespace {

// The tests bring up the scene with a scripted answer, through AbrirRanking or by setting the
// context and calling Open, let the manager fill the rows, and read the screen back by object
// name. Ranking rows are named by their place in the whole list and not in the page: with 35 rows
// a page, "Linha_36" is the first row of the second page. A change to the names of rows or buttons
// in the scene therefore has to be made here too.
class ResultadosScene2Test : public ResultsTest {
protected:
    // Clear is the answer for a row or a text that is not there, so a missing row fails the
    // comparison of colours instead of crashing the test.
    engine::Color RowColour(const std::string& name) {
        engine::GameObject* o = World().Find(name, true);
        auto* t = o ? o->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->color : engine::Color::Clear();
    }
    // Which of «, <, the page list, >, » are shown.
    std::string Controls() {
        // One digit for each control in the order of the list. On the first page of several it
        // gives "00111", as there is nothing to go back to; on the last one "11100"; in between
        // "11111"; and "00000" when there is nothing to page through.
        std::string s;
        for (const char* n : {"btnPrimeiraPagina", "btnPaginaAnterior", "dropdownPaginas",
                              "btnProximaPagina", "btnUltimaPagina"})
            s += Shown(n) ? "1" : "0";
        return s;
    }
    // Looked up anew at each call, because some tests open the scene more than once and a manager
    // kept from an earlier opening is not the one on screen.
    ResultadosScene2Manager* Manager() {
        return World().FindObjectOfType<ResultadosScene2Manager>();
    }

    // 71 lines: the first two tied, the player (kEu) on the 40th.
    static std::string SetentaEUma(int detalhe) {
        std::vector<std::string> linhas;
        for (int i = 1; i <= 71; ++i) {
            int user = i == 40 ? kEu : 1000 + i;
            int pontos = i <= 2 ? 900 : 900 - i;
            linhas.push_back(Linha(500 + i, user, std::string("P").append(std::to_string(i)), 10,
                                   pontos, i <= 2 ? 750 : 12345));
        }
        return Ranking(
            "ranking", Lista(linhas),
            std::string("[").append(Linha(501, 1001, "P1", 10, 900, 750)).append("]"),
            std::string(",\"pode_abrir_detalhe_resultado\":").append(std::to_string(detalhe)));
    }
};

TEST_F(ResultadosScene2Test, OpensOnThePlayersPageWithTheirRowMarkedAndPagesThroughTheRest) {
    AbrirRanking(SetentaEUma(1));
    ResultadosScene2Manager* m = Manager();
    EXPECT_EQ(m->totalPaginas, 3);
    EXPECT_EQ(m->paginaAtual, 1);
    std::vector<std::string> rows = RowNames();
    ASSERT_EQ(rows.size(), 35u);
    EXPECT_EQ(rows.front(), "Linha_36");
    // The name of the row gives its place, 40, and the text its rank, 39. The time comes in
    // hundredths: 12345 is 123.45 seconds, so 02:03.45.
    EXPECT_EQ(RowText("Linha_40"), "39º  P40 | 10 certas | 860 pontos | 02:03.45");
    EXPECT_EQ(RowColour("Linha_40"), m->corMeuUser);
    EXPECT_EQ(RowColour("Linha_41"), m->corNormal);
    EXPECT_EQ(Controls(), "11111");
    auto* pages = Widget<engine::Dropdown>("dropdownPaginas");
    EXPECT_EQ(pages->Options().size(), 3u);
    // The caption counts pages from one, while paginaAtual and Choose() below count from zero.
    EXPECT_EQ(pages->CaptionText(), "2");
    // The rows are taller than the view and the player's is the fifth: it is scrolled to.
    auto* view = Widget<engine::ScrollView>("Scroll");
    EXPECT_GT(view->ContentSize().y, view->ViewportSize().y);
    // A position of 1 is the top of the list and 0 its foot. The fifth row needs some scrolling
    // but not all of it, so the value has to lie strictly between the two.
    EXPECT_LT(view->VerticalNormalizedPosition(), 1.0f);
    EXPECT_GT(view->VerticalNormalizedPosition(), 0.0f);

    ASSERT_TRUE(Widget<engine::Button>("btnPrimeiraPagina")->Click());
    EXPECT_EQ(RowNames().front(), "Linha_1");
    EXPECT_EQ(RowText("Linha_1").rfind("1º  P1 ", 0), 0u);
    EXPECT_EQ(RowText("Linha_2").rfind("1º  P2 ", 0), 0u) << "a tie shares the rank";
    EXPECT_EQ(RowText("Linha_3").rfind("2º  P3 ", 0), 0u) << "dense: the next number";
    // The answer's winners list holds P1 alone, yet P2 must have the winner's colour as well: the
    // shared first rank is enough, without a place in that list.
    EXPECT_EQ(RowColour("Linha_1"), m->corVencedor);
    EXPECT_EQ(RowColour("Linha_2"), m->corVencedor);
    EXPECT_EQ(RowColour("Linha_3"), m->corNormal);
    EXPECT_EQ(Controls(), "00111");
    // A few frames let the new rows be laid out before the position is read.
    harness.RunFrames(3);
    EXPECT_EQ(view->VerticalNormalizedPosition(), 1.0f) << "a page without the player: its top";

    ASSERT_TRUE(Widget<engine::Button>("btnUltimaPagina")->Click());
    EXPECT_EQ(RowNames(), std::vector<std::string>{"Linha_71"});
    EXPECT_EQ(Controls(), "11100");
    ASSERT_TRUE(pages->Choose(1));
    EXPECT_EQ(RowNames().front(), "Linha_36");
    ASSERT_TRUE(Widget<engine::Button>("btnPaginaAnterior")->Click());
    EXPECT_EQ(m->paginaAtual, 0);

    // A row opens that result's detail.
    ASSERT_TRUE(RowButton("Linha_3")->Click());
    harness.Step();
    EXPECT_EQ(World().CurrentSceneName(), "DetalheResultadoScene");
    EXPECT_EQ(DetalheResultadoContext::Of(harness.Services()).SelectedResultadoId, 503);
    EXPECT_EQ(Prefs().GetInt(DetalheResultadoContext::kChaveResultadoId), 503);
}

// A server that announces "ranking_pagina" sends the page shown: the scene asks for the
// player's page first, then each page it moves to with the version it is reading, shows the
// server's ranks, and keeps the page it has when the next one does not come.
TEST_F(ResultadosScene2Test, AnAnnouncedPageRequestBringsOnlyThePageShown) {
    // Announced before the scene opens, because the scene chooses between the whole ranking and
    // the paged request when it loads.
    harness.Services().serverFeatures.Announce({"ranking_pagina"});
    const std::string kPagina = "/api/get_ranking_pagina.php";
    // One page in the paged form. A row's place in the list and its rank are separate numbers
    // here: places run from desde, ranks from primeiroRank. On the page from place 36 with first
    // rank 10, the player's place 40 has rank 10 + 4 = 14, a number the scene could not reach by
    // counting lines, so it must come from posicao.
    auto pagina = [](int desde, int n, int primeiroRank, const std::string& versao) {
        std::vector<std::string> linhas;
        for (int i = 0; i < n; ++i) {
            int pos = desde + i;
            linhas.push_back("{\"posicao\":" + std::to_string(primeiroRank + i) +
                             ",\"id_resultado\":" + std::to_string(500 + pos) +
                             ",\"id_usuario\":" + std::to_string(pos == 40 ? kEu : 1000 + pos) +
                             ",\"nickname\":\"P" + std::to_string(pos) +
                             "\",\"pontos\":900,\"tempo\":12345,\"certas\":10}");
        }
        return "{\"ok\":true,\"msg\":\"\",\"premio\":" + Premio(12, 8) +
               ",\"tipo_resultado\":\"ranking\",\"vencedores\":[],\"pode_abrir_detalhe_resultado\":"
               "1"
               ",\"versao\":\"" +
               versao + "\",\"total\":700001,\"desde_posicao\":" + std::to_string(desde) +
               ",\"limite\":35,\"minha_posicao\":12,\"linhas\":" + Lista(linhas) + "}";
    };
    server.Once("GET", kPagina, Json(pagina(36, 35, 10, "77-3")));
    agente::ResultadosContext::Of(harness.Services()).Definir(Prefs(), 12, -1, false);
    Open("ResultadosScene2");
    // The wait ends when the header no longer begins with "A carregar", whether the load went well
    // or not; the checks below tell which.
    ASSERT_TRUE(RunUntil([&] { return Header().rfind("A carregar", 0) != 0; })) << Header();
    ResultadosScene2Manager* m = Manager();
    // The pages are counted from the announced total and not from the 35 rows received: 700001 /
    // 35 rounded up is 20001. Place 36 opens the second page, since (36 - 1) / 35 = 1.
    EXPECT_EQ(m->totalPaginas, 20001);
    EXPECT_EQ(m->paginaAtual, 1);
    EXPECT_EQ(RowNames().front(), "Linha_36");
    EXPECT_EQ(RowText("Linha_40"), "14º  P40 | 10 certas | 900 pontos | 02:03.45");
    EXPECT_EQ(RowColour("Linha_40"), m->corMeuUser);
    EXPECT_TRUE(server.RequestsTo(kRankingPath).empty()) << "the whole ranking is never asked";
    auto first = server.RequestsTo(kPagina).at(0);
    EXPECT_EQ(first.QueryParam("id_premio"), "12");
    EXPECT_EQ(first.QueryParam("em_torno_de"), std::to_string(kEu));
    EXPECT_EQ(first.QueryParam("limite"), "35");
    // The first request has no version to name, as the scene has not read one yet. The next one
    // sends the "77-3" that came with this answer, so that both pages belong to the same ranking.
    EXPECT_EQ(first.QueryParam("versao"), std::nullopt);

    // The last page has index 20000 and begins at place 20000 * 35 + 1 = 700001, which is also the
    // total, so it holds a single row. Its rank of 9000 again differs from its place.
    server.Once("GET", kPagina, Json(pagina(700001, 1, 9000, "77-3")));
    ASSERT_TRUE(Widget<engine::Button>("btnUltimaPagina")->Click());
    ASSERT_TRUE(RunUntil([&] { return RowNames() == std::vector<std::string>{"Linha_700001"}; }));
    EXPECT_EQ(RowText("Linha_700001").rfind("9000º  P700001 ", 0), 0u);
    EXPECT_EQ(m->paginaAtual, 20000);
    auto last = server.RequestsTo(kPagina).at(1);
    EXPECT_EQ(last.QueryParam("desde_posicao"), "700001");
    EXPECT_EQ(last.QueryParam("versao"), "77-3");

    // A page that does not come leaves the page shown as it was.
    server.Once("GET", kPagina, {.status = 500, .body = "{}"});
    ASSERT_TRUE(Widget<engine::Button>("btnPrimeiraPagina")->Click());
    ASSERT_TRUE(server.WaitForRequests(server.RequestCount(), 5));
    harness.RunFrames(10);
    EXPECT_EQ(RowNames(), std::vector<std::string>{"Linha_700001"});
    // The index has to stay together with the rows: if it moved ahead of them, the next press
    // would count from a page that is not on screen.
    EXPECT_EQ(m->paginaAtual, 20000);
}

// A long page keeps a place for every row, but only the rows in view (and a margin) draw and
// take part in the layout; the padding stands in for the others, so the rows keep their places
// and the list its height as the view moves.
TEST_F(ResultadosScene2Test, ALongPageDrawsOnlyTheRowsInView) {
    std::vector<std::string> linhas;
    for (int i = 1; i <= 300; ++i)
        linhas.push_back(Linha(i, 100 + i, "P" + std::to_string(i), 8, 900 - i, 100));
    AbrirRanking(Ranking("ranking", Lista(linhas)));
    ResultadosScene2Manager* m = Manager();
    // The page size is raised from the scene's 35 and the first page drawn again, so that all 300
    // lines fall on one page and most of them lie outside the view.
    m->itensPorPagina = 300;
    m->IrParaPagina(0);
    harness.RunFrames(3);
    auto* view = Widget<engine::ScrollView>("Scroll");
    engine::GameObject* content = World().Find("Scroll/Viewport/Content", true);
    ASSERT_NE(content, nullptr);
    // Every line has its place, drawn or not; active() counts those that are switched on at the
    // moment.
    ASSERT_EQ(RowNames().size(), 300u);
    auto active = [&] {
        int n = 0;
        for (auto* c : content->Children()) n += c->ActiveSelf();
        return n;
    };
    // The count has bounds and no exact value because it depends on the heights of the view and of
    // the rows, and on the margin around the view.
    EXPECT_GT(active(), 5);
    EXPECT_LT(active(), 40);
    EXPECT_EQ(RowText("Linha_1").rfind("1º  P1 ", 0), 0u);
    EXPECT_EQ(RowText("Linha_300"), "(sem Linha_300)") << "a row never in view draws nothing";

    auto place = [&](const std::string& name) {
        return engine::RectTransform::Of(*World().Find(name, true))->RectInParent();
    };
    auto* layout = content->GetComponent<engine::VerticalLayout>();
    ASSERT_NE(layout, nullptr);
    // Measured at the top, as the reference for the same list seen from its foot and from its top
    // again. Were it to change while scrolling, the normalised position would stand for another
    // row.
    const float height = view->ContentSize().y;
    // At the bottom the last rows sit at the list's foot, the rows above them stand in by the
    // padding, and the list keeps its height.
    view->SetVerticalNormalizedPosition(0);
    harness.RunFrames(2);
    // The layout is rebuilt by force so that the places read below already answer to the rows and
    // the padding of the new position.
    engine::LayoutRebuilder::ForceRebuild(*content);
    EXPECT_FALSE(World().Find("Linha_1", true)->ActiveSelf());
    EXPECT_TRUE(World().Find("Linha_300", true)->ActiveSelf());
    EXPECT_EQ(RowText("Linha_300").rfind("300º  P300 ", 0), 0u);
    EXPECT_NEAR(view->ContentSize().y, height, 0.5f);
    const engine::UiRect last = place("Linha_300"), before = place("Linha_299");
    // Here y grows upwards from the foot of the list. The last row stands on the bottom padding,
    // and the row before it begins one spacing above the last one's upper edge, just as it would
    // with all 300 rows laid out.
    EXPECT_NEAR(last.y, layout->padding.bottom, 0.5f);
    EXPECT_NEAR(before.y, last.y + last.height + layout->spacing, 0.5f);
    // With the view at the foot, nearly all the rows lie above it and are replaced by top padding.
    // Half the height is a loose bound for that.
    EXPECT_GT(layout->padding.top, height / 2);
    EXPECT_LT(active(), 40);

    // Back at the top: the first row under the list's head again.
    view->SetVerticalNormalizedPosition(1);
    harness.RunFrames(2);
    engine::LayoutRebuilder::ForceRebuild(*content);
    EXPECT_TRUE(World().Find("Linha_1", true)->ActiveSelf());
    EXPECT_FALSE(World().Find("Linha_300", true)->ActiveSelf());
    const engine::UiRect first = place("Linha_1");
    // The same check from the other end: the row's upper edge is its y plus its height, and it
    // must lie below the head of the list by just the top padding, which no longer replaces any
    // row.
    EXPECT_NEAR(first.y + first.height, height - layout->padding.top, 0.5f);
    EXPECT_NEAR(view->ContentSize().y, height, 0.5f);
}

TEST_F(ResultadosScene2Test, RowsOpenNothingWhileTheServerHidesTheDetail) {
    // The 0 goes out as pode_abrir_detalhe_resultado with the same lines as in the paging test,
    // where a row does open its result, so the flag alone makes the difference.
    AbrirRanking(SetentaEUma(0));
    auto* row = RowButton("Linha_40");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->interactable);
    EXPECT_FALSE(row->Click());
}

TEST_F(ResultadosScene2Test, APlayerNearTheTopOfThePageKeepsTheViewAtTheTop) {
    std::vector<std::string> linhas;
    for (int i = 1; i <= 20; ++i)
        linhas.push_back(Linha(i, i == 3 ? kEu : 100 + i, "P", 8 - i / 5, 900 - i, 100));
    AbrirRanking(Ranking("ranking", Lista(linhas)));
    EXPECT_EQ(Manager()->minhaLinhaIndexNaPagina, 2);
    EXPECT_EQ(Widget<engine::ScrollView>("Scroll")->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(ResultadosScene2Test, EachKindOfPageShowsItsRowsOrItsMessage) {
    std::vector<std::string> quarenta;
    // Forty sign-ups at 35 a page give one page of 35 and one of 5. The first nickname is blank,
    // so the first row also shows that "Sem alcunha" takes its place.
    for (int i = 1; i <= 40; ++i)
        quarenta.push_back("{\"id_usuario\":" + std::to_string(i) + ",\"nickname\":\"" +
                           (i == 1 ? " " : "Ana" + std::to_string(i)) +
                           "\",\"tokens_devolvidos\":6}");
    struct Case {
        const char* what;
        std::string tipo;
        bool provisorio;
        std::string extra;  // more fields of the answer
        int paginas;
        std::string primeira;  // the first row's text
    };
    // A blank or absent mensagem gives way to the scene's own text, and a filled one is shown as
    // sent; but in the provisional case the scene's text wins over the server's. The last case
    // counts 0 pages where the other messages count 1: a ranking without lines still draws a row
    // with its message, but hides the page list.
    const Case cases[] = {
        {"too few sign-ups, none listed", "inscricoes_insuficientes", false,
         R"(,"mensagem":" ","inscritos":[])", 1,
         "Não houve resultados nesta missão, por inscrições insuficientes."},
        {"too few sign-ups, the server's message", "inscricoes_insuficientes", false,
         R"(,"mensagem":"Cancelada.","inscritos":[])", 1, "Cancelada."},
        {"forty sign-ups", "inscricoes_insuficientes", false, ",\"inscritos\":" + Lista(quarenta),
         2, "Sem alcunha | 6 tokens devolvidos"},
        {"no results while provisional", "sem_resultados", true,
         R"(,"mensagem":"Não houve resultados nesta missão.")", 1,
         "Ainda não houve missões realizadas."},
        {"no results, final, the server's message", "sem_resultados", false,
         R"(,"mensagem":"Nada a mostrar.")", 1, "Nada a mostrar."},
        {"no training results, final, blank message", "sem_resultados_treino", false, "", 1,
         "Não houve resultados nesta missão."},
        {"a ranking without lines", "ranking", false, "", 0, "Ainda não houve missões realizadas."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AbrirRanking(Ranking(c.tipo, "[]", "[]", c.extra), c.provisorio);
        EXPECT_EQ(Manager()->totalPaginas, c.paginas);
        std::vector<std::string> rows = RowNames();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(RowText(rows[0]), c.primeira);
        // These rows are messages or sign-ups, with no result behind them to open, so they must
        // not take a press.
        EXPECT_FALSE(RowButton(rows[0])->interactable);
        EXPECT_EQ(Shown("dropdownPaginas"), c.paginas > 0);
        if (c.paginas == 2) {
            EXPECT_EQ(rows.size(), 35u);
            ASSERT_TRUE(Widget<engine::Button>("btnProximaPagina")->Click());
            EXPECT_EQ(RowNames().size(), 5u);
        }
    }
}

TEST_F(ResultadosScene2Test, TheHeaderTheTitleAndAFailedLoad) {
    // The same two tied lines serve as the ranking and as the winners. With two winners the value
    // of 225.0 is shown, written with a decimal comma; it goes into the header line but not into
    // the top block.
    const std::string dois = Lista({Linha(1, 3, "A", 8, 900, 100), Linha(2, 4, "B", 8, 900, 100)});
    AbrirRanking(Ranking("ranking", dois, dois, R"(,"valor_por_vencedor":225.0)"), true);
    EXPECT_EQ(Label("txtTitulo"), "Resultados provisórios");
    EXPECT_EQ(Header(),
              "Prémio: Bicicleta | Data final: 20/12/2026 18:00 | "
              "Prémio por vencedor: 225,00 €");
    EXPECT_EQ(Label("txtInfoTopo"), "Prémio: Bicicleta\nData final: 20/12/2026 18:00");

    // A value is sent this time too, 450.0, and the header leaves it out: the number of winners
    // decides, not the presence of the field.
    AbrirRanking(Ranking("ranking", dois,
                         std::string("[").append(Linha(1, 3, "A", 8, 900, 100)).append("]"),
                         R"(,"valor_por_vencedor":450.0)"));
    EXPECT_EQ(Label("txtTitulo"), "Resultados da missão");
    EXPECT_EQ(Header(), "Prémio: Bicicleta | Data final: 20/12/2026 18:00")
        << "one winner: no value per winner";

    // The answer is ok but brings no premio. It counts as loaded, so the header speaks of a prize
    // without data and not of a failed load, and the picture and the action, which need a prize,
    // are hidden.
    AbrirRanking(R"({"ok":true,"msg":"","tipo_resultado":"ranking","ranking":[]})");
    EXPECT_EQ(Header(), "Prémio sem dados") << "no prize in the answer";
    EXPECT_FALSE(Shown("btnPremioTopo"));
    EXPECT_FALSE(Shown("btnAcaoTopo"));

    AbrirRanking(R"({"ok":false,"msg":"Prémio não encontrado."})");
    EXPECT_EQ(Header(), "Não foi possível carregar o ranking.");
    // The refusal must leave no answer in the cache, or the page controls and the claim would work
    // on a ranking the header says was not loaded.
    EXPECT_FALSE(Manager()->respostaCache);
    EXPECT_EQ(Controls(), "00000");
}

TEST_F(ResultadosScene2Test, TheContextFallsBackOnItsKeysFieldByField) {
    struct Case {
        const char* what;
        // In the context columns -1 is an unset value; in the key columns it means that the key is
        // not stored at all.
        int contextPrize, contextUser;
        bool contextProvisional;
        int keyPrize, keyUser, keyProvisional;
        int prize, user;
        bool provisional;
    };
    // Prize and player fall back one by one: a context value is kept, and a -1 takes the key's.
    // The provisional flag goes by the prize instead. If the context or the key gives a prize, the
    // context's flag stands even against the stored one, as in the first case, true against 0.
    // With no prize at all the stored flag counts, or false if there is none, even though the
    // context of the last case says true.
    const Case cases[] = {
        {"lost context, keys present: the flag stays the context's", -1, -1, true, 12, 9, 0, 12, 9,
         true},
        {"context prize kept, player from the key", 15, -1, false, 12, 9, 1, 15, 9, false},
        {"no prize anywhere: the stored flag", -1, 4, false, -1, 9, 1, -1, 4, true},
        {"no prize and no flag stored: final", -1, -1, true, -1, -1, -1, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored keys outlive a case, so they are removed first; one left by the case before would
        // pass for this one's fallback.
        for (auto key :
             {ResultadosContext::kChavePremioId, ResultadosContext::kChaveHighlightUserId,
              ResultadosContext::kChaveIsProvisorio})
            Prefs().DeleteKey(key);
        if (c.keyPrize != -1) Prefs().SetInt(ResultadosContext::kChavePremioId, c.keyPrize);
        if (c.keyUser != -1) Prefs().SetInt(ResultadosContext::kChaveHighlightUserId, c.keyUser);
        if (c.keyProvisional != -1)
            Prefs().SetInt(ResultadosContext::kChaveIsProvisorio, c.keyProvisional);
        // Set field by field and not through Definir, so that the context and the keys can
        // disagree.
        ResultadosContext::Of(harness.Services()).SelectedPremioId = c.contextPrize;
        ResultadosContext::Of(harness.Services()).HighlightUserId = c.contextUser;
        ResultadosContext::Of(harness.Services()).IsProvisorio = c.contextProvisional;
        // The server's record adds up over the cases, so what counts is how far it grows from
        // here.
        size_t asked = server.RequestsTo(kRankingPath).size();
        server.On("GET", kRankingPath, Json(Ranking("ranking", "[]")));
        Open("ResultadosScene2");
        // The resolved values are written back to the context, where the scene's later steps and
        // other readers find them.
        EXPECT_EQ(ResultadosContext::Of(harness.Services()).SelectedPremioId, c.prize);
        EXPECT_EQ(ResultadosContext::Of(harness.Services()).HighlightUserId, c.user);
        EXPECT_EQ(ResultadosContext::Of(harness.Services()).IsProvisorio, c.provisional);
        EXPECT_EQ(Label("txtTitulo"),
                  c.provisional ? "Resultados provisórios" : "Resultados da missão");
        if (c.prize > 0) {
            ASSERT_TRUE(RunUntil([&] { return server.RequestsTo(kRankingPath).size() > asked; }));
            EXPECT_EQ(server.RequestsTo(kRankingPath).back().QueryParam("id_premio"),
                      std::to_string(c.prize));
        } else {
            EXPECT_EQ(Header(), "Prémio inválido.");
            // No request is expected, and there is nothing to wait for, so a few frames give a
            // late one the chance to show up in the count.
            harness.RunFrames(5);
            EXPECT_EQ(server.RequestsTo(kRankingPath).size(), asked);
        }
    }
}

TEST_F(ResultadosScene2Test, BackAndThePrizeDetailLeadWhereTheyShould) {
    for (bool provisorio : {true, false}) {
        SCOPED_TRACE(provisorio);
        AbrirRanking(Ranking("ranking", "[]"), provisorio);
        ASSERT_TRUE(Widget<engine::Button>("btnVoltar")->Click());
        harness.Step();
        EXPECT_EQ(World().CurrentSceneName(), provisorio ? "JogarScene" : "ResultadosScene");
    }
    // Free training won by the player: never claimable, the action opens the prize detail.
    server.On("GET", kRankingPath,
              Json(R"({"ok":true,"premio":)" + Premio(31, 0) +
                   R"(,"tipo_resultado":"ranking","ranking":[],"vencedores":[)" +
                   Linha(1, kEu, "Eu", 8, 900, 100) + "]}"));
    ResultadosContext::Of(harness.Services()).Definir(Prefs(), 31, -1, false);
    Open("ResultadosScene2");
    ASSERT_TRUE(RunUntil([&] { return Shown("btnAcaoTopo"); }));
    // The player is in the winners list, which for prize 12 makes this button read "Reivindicar".
    // For the free training the same button shows "Detalhes" and leads out of the scene instead of
    // asking about a claim.
    EXPECT_EQ(RowText("btnAcaoTopo"), "Detalhes");
    ASSERT_TRUE(Widget<engine::Button>("btnAcaoTopo")->Click());
    harness.Step();
    EXPECT_EQ(World().CurrentSceneName(), "DetalhesPremioScene");
    EXPECT_EQ(Prefs().GetInt(PremioDetalheContext::kChaveId), 31);
    EXPECT_EQ(PremioDetalheContext::Of(harness.Services()).SelectedPremioId, 31);
    EXPECT_EQ(Prefs().GetInt(PremioDetalheContext::kChaveVoltarResultados), 1);
}

TEST_F(ResultadosScene2Test, TheTopBlockClaimsOnceAndStampsTheDateWhenTheServerGivesNone) {
    const std::string meu = Linha(77, kEu, "Eu", 8, 900, 100);
    AbrirRanking(
        Ranking("ranking", Lista({meu, Linha(78, 3, "Outro", 7, 800, 100)}), "[" + meu + "]"));
    auto* acao = Widget<engine::Button>("btnAcaoTopo");
    EXPECT_EQ(RowText("btnAcaoTopo"), "Reivindicar");

    // The reply is held back until ReleaseHeld(), which keeps the claim under way while the test
    // looks at the button and tries to claim again.
    server.On("POST", kClaimPath, Held(R"({"ok":true,"msg":"Prémio reivindicado com sucesso."})"));
    ASSERT_TRUE(acao->Click());
    EXPECT_TRUE(server.RequestsTo(kClaimPath).empty()) << "asked first";
    EXPECT_EQ(Label("txtTituloReivindicar"), ReivindicacaoDialogo::kTituloPergunta);
    ASSERT_TRUE(Click("btnConfirmarReivindicar"));
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() >= 1; }));
    EXPECT_EQ(RowText("btnAcaoTopo"), "A Reivindicar...");
    EXPECT_FALSE(acao->Click()) << "a second press while it is under way";
    // A button that takes no press does not stop a routine started directly. Starting
    // ReivindicarTopo by hand tries the routine itself while the first claim is pending, and the
    // single request counted below shows that it sent nothing.
    World().FindObjectOfType<ResultadosScene2Manager>()->StartRoutine(Manager()->ReivindicarTopo());
    harness.RunFrames(5);
    server.ReleaseHeld();
    ASSERT_TRUE(RunUntil([&] { return RowText("btnAcaoTopo") == "Reivindicado"; }));
    EXPECT_FALSE(acao->interactable);
    EXPECT_EQ(server.RequestsTo(kClaimPath).size(), 1u);
    // The answer had no data_reivindicacao, so the scene dates the claim from the clock. The test
    // formats the same clock afterwards, so the comparison relies on it still showing the time of
    // the stamp.
    const std::string agora = harness.Clock().LocalNow().Format();
    EXPECT_EQ(Manager()->respostaCache->vencedores[0]->data_reivindicacao, agora);
    EXPECT_EQ(Manager()->respostaCache->ranking[0]->data_reivindicacao, agora);
    EXPECT_EQ(Manager()->respostaCache->ranking[1]->data_reivindicacao, "");
    EXPECT_EQ(Label("txtTituloReivindicar"), ReivindicacaoDialogo::kTituloFeito);
    EXPECT_EQ(Label("txtReivindicar"),
              ReivindicacaoDialogo::TextoConcluida(Manager()->NomePremio(),
                                                   Manager()->ValorReivindicado(), false));
}

// A paid prize the player won celebrates once its ranking is final; a provisional ranking, a
// prize won by another and the free training do not.
TEST_F(ResultadosScene2Test, APaidPrizeThePlayerWonCelebratesOnceItsRankingIsFinal) {
    const std::string meu = Linha(77, kEu, "Eu", 8, 900, 100);
    // More points than the player, 950 against 900, so in the third case the player is in the
    // ranking but second, and not in the winners list.
    const std::string outro = Linha(78, 3, "Outro", 9, 950, 100);
    // The first two cases send the same answer and differ in the provisional flag alone; the third
    // is final but has another winner.
    struct Case {
        const char* name;
        std::string answer;
        bool provisorio;
        bool celebrates;
    } cases[] = {
        {"won", Ranking("ranking", Lista({meu}), "[" + meu + "]"), false, true},
        {"provisional", Ranking("ranking", Lista({meu}), "[" + meu + "]"), true, false},
        {"another won", Ranking("ranking", Lista({outro, meu}), "[" + outro + "]"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AbrirRanking(c.answer, c.provisorio);
        EXPECT_EQ(Widget<engine::ConfettiBurst>("Celebracao")->Bursting(), c.celebrates);
    }
}

// The word an opener leaves for the ranking (a login that delivered the pending result) shows
// once.
TEST_F(ResultadosScene2Test, TheOpenersWordShowsOnceOnTheRanking) {
    Prefs().SetString(ResultadosContext::kChaveAviso, "O resultado pendente foi enviado.");
    AbrirRanking(Ranking("ranking", "[]"));
    EXPECT_TRUE(Shown("txtAviso"));
    EXPECT_EQ(Label("txtAviso"), "O resultado pendente foi enviado.");
    // Showing the word uses up its key. Without that, the second opening below, which gets the
    // same answer, would repeat a message about something long done.
    EXPECT_FALSE(Prefs().HasKey(ResultadosContext::kChaveAviso));
    AbrirRanking(Ranking("ranking", "[]"));
    EXPECT_FALSE(Shown("txtAviso"));
}

TEST_F(ResultadosScene2Test, AFailedClaimIsLoggedAndClaimableAgainAndAClaimedLineShowsClaimed) {
    const std::string meu = Linha(77, kEu, "Eu", 8, 900, 100);
    AbrirRanking(Ranking("ranking", Lista({meu}), "[" + meu + "]"));
    server.On("POST", kClaimPath, Json(R"({"ok":false,"msg":"A missão ainda não terminou."})"));
    harness.Logs().Clear();
    ASSERT_TRUE(Widget<engine::Button>("btnAcaoTopo")->Click());
    ASSERT_TRUE(Click("btnConfirmarReivindicar"));
    // The log line tells that the refusal has come back, so the button is looked at after it. Its
    // label and its state must both return to what they were, or the player could not try again.
    ASSERT_TRUE(RunUntil([&] {
        return harness.Logs().Contains(
            "[ResultadosScene2Manager] Falha ao reivindicar prémio: A missão ainda não terminou.");
    }));
    EXPECT_EQ(RowText("btnAcaoTopo"), "Reivindicar");
    EXPECT_TRUE(Widget<engine::Button>("btnAcaoTopo")->interactable);

    // The winners list has no date but the player's ranking line has one.
    AbrirRanking(Ranking("ranking",
                         Lista({Linha(77, kEu, "Eu", 8, 900, 100, "2026-12-21 10:00:00")}),
                         "[" + meu + "]"));
    // The date on the ranking line is enough to count as claimed; going by the winners list alone
    // would offer the same prize a second time.
    EXPECT_EQ(RowText("btnAcaoTopo"), "Reivindicado");
    EXPECT_FALSE(Widget<engine::Button>("btnAcaoTopo")->interactable);
}

TEST_F(ResultadosScene2Test, TheTopPictureComesThroughThePictureCache) {
    testsupport::ScriptedServer::Reply png = Json(missionstest::Png(6, 3));
    png.contentType = "image/png";
    server.On("GET", "/imagens/topo.png", png);
    // The path has blanks around it and no leading slash, while the cache is asked below for the
    // full address. The scene thus has to trim the path and join it to the server's address before
    // it fetches the picture.
    const std::string comImagem = R"({"ok":true,"premio":)" +
                                  Premio(12, 8, R"(,"imagem1":" imagens/topo.png ")") +
                                  R"(,"tipo_resultado":"ranking","ranking":[]})";
    AbrirRanking(comImagem);
    auto* img = Widget<engine::Image>("btnPremioTopo");
    // The width of 6 is that of the picture made by Png(6, 3), which shows that the image on the
    // button is the one the server sent.
    ASSERT_TRUE(RunUntil([&] { return img->picture && img->picture->width == 6; }));
    EXPECT_TRUE(img->preserveAspect);
    EXPECT_TRUE(
        RemoteImageCache::Of(harness.Services()).TryGetSprite(server.Url("/imagens/topo.png")));

    // Opened again: shown at once from the cache, no second download.
    server.On("GET", kRankingPath, Json(comImagem));
    Open("ResultadosScene2");
    // The wait is for the ranking's answer and not for the picture, so finding the picture on the
    // next line means that it needed no download. The widget is looked up again because img
    // belongs to the earlier opening.
    ASSERT_TRUE(RunUntil([&] { return Manager()->respostaCache.has_value(); }));
    EXPECT_EQ(Widget<engine::Image>("btnPremioTopo")->picture->width, 6);
    EXPECT_EQ(server.RequestsTo("/imagens/topo.png").size(), 1u);
}

TEST_F(ResultadosScene2Test, ARowButtonOpensTheLastChosenDetailAndTheManagerTheMenu) {
    // Result 41 is chosen before the row exists, and the row is not told of it: pressing it opens
    // whatever choice was made last.
    DetalheResultadoContext::Of(harness.Services()).Escolher(Prefs(), 41);
    World().RegisterScene("Linha", [](engine::World& w) {
        engine::GameObject* row = w.CreateObject("Linha");
        engine::UiBuilder::AddButton(row, "Botao", "1º");
        row->AddComponent<ResultadoLinhaButton>();
        w.CreateObject("Gestor")->AddComponent<ResultadosManager>();
    });
    Open("Linha");
    auto* linha = World().FindObjectOfType<ResultadoLinhaButton>();
    ASSERT_TRUE(linha->button) << "found on the row when none was set";
    linha->SetupOnClickAbrirDetalhe();
    ASSERT_TRUE(linha->button->Click());
    harness.Step();
    EXPECT_EQ(World().CurrentSceneName(), "DetalheResultadoScene");
    EXPECT_EQ(Prefs().GetInt(DetalheResultadoContext::kChaveResultadoId), 41) << "unchanged";

    // Opened again because the press above left this scene, and the ResultadosManager stands on an
    // object of it.
    Open("Linha");
    World().FindObjectOfType<ResultadosManager>()->VoltarAoMenu();
    harness.Step();
    EXPECT_EQ(World().CurrentSceneName(), "MainMenuScene");
}

// A nickname is the player's own text: markup in it is shown as written, in ranking rows and in
// sign-up rows alike.
TEST_F(ResultadosScene2Test, NicknamesAreShownAsWrittenNeverAsMarkup) {
    // A whole colour tag, a bare ampersand and a tag left open: if any of them were read as
    // markup, characters would be missing from the row's text.
    const std::string nick = "<color=#FF0000>Ana</color> & <b>x";
    AbrirRanking(Ranking("ranking", Lista({Linha(501, 1001, nick, 8, 900, 750)})));
    // The nickname is expected character for character between the scene's own parts; the time of
    // 750 hundredths reads 00:07.50.
    EXPECT_EQ(RowText("Linha_1"), "1º  " + nick + " | 8 certas | 900 pontos | 00:07.50");
    EXPECT_EQ(RowColour("Linha_1"), Manager()->corVencedor) << "the row keeps its own colour";
    AbrirRanking(Ranking(
        "inscricoes_insuficientes", "[]", "[]",
        R"(,"inscritos":[{"id_usuario":4,"nickname":")" + nick + R"(","tokens_devolvidos":8}])"));
    EXPECT_EQ(RowText("Inscrito_1"), nick + " | 8 tokens devolvidos");
}

// At the largest text size a long line wraps: rows are placed from their heights, so each one is
// made as tall as its wrapped text, and no text runs past its row into the next.
TEST_F(ResultadosScene2Test, AtTheLargestTextSizeEachRowIsAsTallAsItsWrappedText) {
    // Set before the scene opens, so that the rows are built and measured at this size from the
    // start.
    engine::TextScale::Set(World().Services(), 1.5f);
    AbrirRanking(Ranking(
        "ranking", Lista({Linha(501, 1001, "Agente com uma alcunha comprida", 8, 279750, 14025),
                          Linha(502, 1002, "Ana", 7, 900, 750)})));
    // Rebuilt by hand so that the heights read below are the settled ones and not those of a
    // layout still to be done.
    engine::LayoutRebuilder::RebuildAll(World());
    float alturas[2] = {};
    for (int i = 0; i < 2; ++i) {
        const std::string nome = "Linha_" + std::to_string(i + 1);
        SCOPED_TRACE(nome);
        engine::GameObject* lugar = World().Find(nome, true);
        ASSERT_NE(lugar, nullptr);
        auto* texto = lugar->GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(texto, nullptr);
        alturas[i] = engine::RectTransform::Of(*lugar)->Size().y;
        // The text must fit its own box, with one unit to spare for rounding, and also the row
        // around it, since the next row is placed by that row's height.
        EXPECT_LE(texto->PreferredHeight(),
                  engine::RectTransform::Of(texto->GetGameObject())->Size().y + 1);
        EXPECT_LE(texto->PreferredHeight(), alturas[i]);
    }
    // Both rows have the same text size and the same parts, so a taller first row comes from its
    // longer text. Equal heights would mean that rows have a fixed height again.
    EXPECT_GT(alturas[0], alturas[1]) << "the long line wraps and its row grows";
}

}  // namespace
