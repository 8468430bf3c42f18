// The results clients against a scripted loopback server: what each request sends, the
// normalisation of a successful answer only, the claim's record on a refusal, and the frame's
// failures; the detail's top-level question list.
#include <gtest/gtest.h>

#include "game/net/ApiResultHolder.h"
#include "game/results/ResultadoDetalheApi.h"
#include "game/results/ResultadosApiService.h"
#include "game/session/SessionStore.h"
#include "tests/game/results/ResultsHarness.h"

using namespace agente;
using namespace resultstest;
using testsupport::ScriptedServer;

namespace {

// An otherwise empty component, there because a routine is started on a component of a scene: the
// fixture loads one in a small scene of its own, and Run finds it by type and starts the service's
// routines on it. The tests thus drive the clients with no results screen in between; they read
// what arrived from an ApiResultHolder and what was sent from the scripted server.
struct Host : engine::Component {};

class ResultadosApiServiceTest : public ResultsTest {
protected:
    // The scene has to be registered before it can be loaded by name, and it is loaded here so
    // that Run finds a Host from a test's first line on.
    ResultadosApiServiceTest() {
        World().RegisterScene(
            "Host", [](engine::World& w) { w.CreateObject("host")->AddComponent<Host>(); });
        World().LoadSceneNow("Host");
    }
    // Starts the request and runs frames until the holder is marked finished, so the caller can
    // read the answer on the next line. The holder must be the one whose Callback() went into the
    // routine, and a new one, since a holder already finished would end the wait at once.
    // ASSERT_TRUE in a helper leaves just the helper: after a timeout the test goes on to its own
    // checks.
    template <class T>
    void Run(engine::Routine routine, ApiResultHolder<T>& holder) {
        World().FindObjectOfType<Host>()->StartRoutine(std::move(routine));
        ASSERT_TRUE(RunUntil([&] { return holder.finished; }));
    }
    const ResultadosApiService& Api() { return *ResultadosApiService::Instance(World()); }
};

TEST_F(ResultadosApiServiceTest,
       TheListGoesWithTheSessionTheRankingByIdAloneAndOnlyASuccessIsNormalised) {
    // The list opens with a null prize. It must keep its place as an empty entry, which is why two
    // are expected and the real one is read at index 1.
    server.On(
        "GET", kListaPath,
        Json(R"({"ok":true,"msg":"Resultados carregados.","premios":[null,)" +
             Premio(12, 8, R"(,"vencedores":[)" + Linha(5, 7, "Eu", 8, 900, 12345) + "]") + "]}"));
    ApiResultHolder<ResultadoPremiosListaResponse> lista;
    harness.Logs().Clear();
    // A token known to this test replaces the stored one, so the header check and the log check
    // below look for the same text.
    SessionStore(harness.Prefs()).SetAuthToken("token-da-sessao");
    Run(Api().GetPremiosResultados(57, lista.Callback()), lista);
    ASSERT_TRUE(lista.Succeeded()) << lista.message;
    EXPECT_EQ(lista.message, "Resultados carregados.");
    const auto& premios = lista.answer->premios;
    ASSERT_EQ(premios.size(), 2u);
    EXPECT_FALSE(premios[0]);
    EXPECT_EQ(premios[1]->vencedores.at(0)->tempo_total_centisegundos, 12345);
    EXPECT_EQ(premios[1]->nome_premio, "Bicicleta") << "the prize's own fields";
    auto sent = server.RequestsTo(kListaPath).at(0);
    EXPECT_EQ(sent.target, std::string(kListaPath) + "?id_usuario=57");
    // Whose prizes these are, the server reads from the session.
    EXPECT_EQ(sent.Header("Authorization"), "Bearer token-da-sessao");
    // Checked on the same log that holds the URL and the answer, so the token is not missing
    // merely because nothing was logged.
    EXPECT_FALSE(harness.Logs().Contains("token-da-sessao"));
    EXPECT_TRUE(harness.Logs().Contains("URL get_premios_resultados final -> " +
                                        server.Url(kListaPath) + "?id_usuario=57"));
    EXPECT_TRUE(harness.Logs().Contains("Resposta get_premios_resultados.php -> {\"ok\":true"));

    // The nulls in ranking and inscritos must be passed over without shifting their neighbours. Of
    // the sign-ups, the three spaces and the empty object become "Sem alcunha", while " Ana "
    // keeps its outer spaces: blank text is replaced, other text is not trimmed.
    server.On("GET", kRankingPath,
              Json(R"({"ok":true,"msg":"","ranking":[)" + Linha(5, 7, "Eu", 8, 900, 12345) +
                   R"(,null],"vencedores":[)" + Linha(5, 7, "Eu", 8, 900, 12345) +
                   R"(],"inscritos":[{"nickname":"   "},{"nickname":" Ana "},null,{}]})"));
    ApiResultHolder<ResultadoPremioResumoApi> ranking;
    Run(Api().GetResultadosPorPremio(12, ranking.Callback()), ranking);
    ASSERT_TRUE(ranking.Succeeded()) << ranking.message;
    EXPECT_EQ(server.RequestsTo(kRankingPath).at(0).target,
              std::string(kRankingPath) + "?id_premio=12");
    EXPECT_TRUE(harness.Logs().Contains("URL get_resultados final -> "));
    const ResultadoPremioResumoApi& r = *ranking.answer;
    // Both time fields end up with the same count of hundredths, whichever of the two a reader of
    // the line uses.
    EXPECT_EQ(r.ranking[0]->tempo_total_centisegundos, 12345);
    EXPECT_EQ(r.ranking[0]->tempo_total, 12345);
    EXPECT_EQ(r.vencedores[0]->tempo_total_centisegundos, 12345);
    EXPECT_EQ(r.inscritos[0]->nickname, "Sem alcunha");
    EXPECT_EQ(r.inscritos[1]->nickname, " Ana ") << "a nickname with letters is left as it is";
    EXPECT_EQ(r.inscritos[3]->nickname, "Sem alcunha") << "an absent nickname";

    // A refusal reaches the caller without a record (so nothing is normalised).
    server.On("GET", kRankingPath,
              Json(R"({"ok":false,"msg":"Prémio não encontrado.","ranking":[)" +
                   Linha(5, 7, "Eu", 8, 900, 12345) + "]}"));
    // The refusal's body carries a ranking line all the same, so the empty answer shows that
    // ok=false drops the record, not that there was none to read.
    ApiResultHolder<ResultadoPremioResumoApi> recusa;
    Run(Api().GetResultadosPorPremio(12, recusa.Callback()), recusa);
    EXPECT_FALSE(recusa.ok);
    EXPECT_FALSE(recusa.answer);
    EXPECT_EQ(recusa.message, "Prémio não encontrado.");
}

TEST_F(ResultadosApiServiceTest, TheClaimSendsTheTokenFirstAndPassesItsRecordOnARefusal) {
    server.On(
        "POST", kClaimPath,
        Json(
            R"({"ok":false,"msg":"Este prémio já foi reivindicado.","id_resultado":5,"id_premio":12})"));
    harness.Logs().Clear();
    // Unlike the refused ranking, a refused claim keeps its record: the caller gets ok=false and
    // can still read prize 12 from the answer.
    ApiResultHolder<ReivindicarPremioResponse> recusa;
    Run(Api().ReivindicarPremio(5, recusa.Callback()), recusa);
    EXPECT_FALSE(recusa.ok);
    ASSERT_TRUE(recusa.answer) << "the record comes with the refusal";
    EXPECT_EQ(recusa.answer->id_premio, 12);
    EXPECT_EQ(recusa.message, "Este prémio já foi reivindicado.");
    ScriptedServer::Fields expected = {{"auth_token", kToken}, {"id_resultado", "5"}};
    EXPECT_EQ(server.RequestsTo(kClaimPath).at(0).form, expected);
    EXPECT_TRUE(harness.Logs().Contains("Resposta reivindicar_premio.php -> "));
    EXPECT_FALSE(harness.Logs().Contains(kToken)) << "the token never reaches the log";

    // No stored token: the field goes empty.
    SessionStore(harness.Prefs()).SetAuthToken("");
    server.On(
        "POST", kClaimPath,
        Json(
            R"({"ok":true,"msg":"Prémio reivindicado com sucesso.","data_reivindicacao":"2026-12-21 10:00:00"})"));
    ApiResultHolder<ReivindicarPremioResponse> ok;
    Run(Api().ReivindicarPremio(6, ok.Callback()), ok);
    ASSERT_TRUE(ok.Succeeded());
    EXPECT_EQ(ok.answer->data_reivindicacao, "2026-12-21 10:00:00");
    // The request still goes out, with the field present but empty. It is read at index 1 because
    // the refused claim was request 0.
    ScriptedServer::Fields vazio = {{"auth_token", ""}, {"id_resultado", "6"}};
    EXPECT_EQ(server.RequestsTo(kClaimPath).at(1).form, vazio);
}

TEST_F(ResultadosApiServiceTest, FailuresOfTheFrameReachTheCallerWithoutARecord) {
    struct Case {
        const char* what;
        ScriptedServer::Reply reply;
        std::string message;  // its beginning
    };
    // The 500 comes with a valid JSON body, so the status alone makes it fail; its empty beginning
    // leaves the wording of that message unchecked.
    const Case cases[] = {
        {"not JSON", Json("<html>erro</html>"), "Erro a interpretar JSON: "},
        {"empty body", Json(""), "Resposta inválida."},
        {"HTTP 500", Json("{}", 500), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.On("POST", kClaimPath, c.reply);
        ApiResultHolder<ReivindicarPremioResponse> holder;
        Run(Api().ReivindicarPremio(5, holder.Callback()), holder);
        EXPECT_FALSE(holder.ok);
        // A refused claim would bring a record, so the empty answer is what tells a failure of the
        // frame from a refusal by the server.
        EXPECT_FALSE(holder.answer);
        // rfind from position 0 can match just at the start, so this compares a beginning; an
        // empty one matches whatever the message is.
        EXPECT_EQ(holder.message.rfind(c.message, 0), 0u) << holder.message;
        server.On("GET", kListaPath, c.reply);
        ApiResultHolder<ResultadoPremiosListaResponse> lista;
        Run(Api().GetPremiosResultados(7, lista.Callback()), lista);
        EXPECT_FALSE(lista.ok);
        EXPECT_FALSE(lista.answer);
    }
}

TEST_F(ResultadosApiServiceTest, TheDetailTakesTheTopLevelQuestionsOverTheResultsOwn) {
    const std::string pergunta = R"({"indice":1,"id_pergunta":31,"pergunta":"Capital?"})";
    struct Case {
        const char* what;
        std::string body;
        bool result;
        size_t perguntas;
    };
    // In the first case the result's own list is present but empty, and the two questions beside
    // it win. In the second there is no top-level list, so the one inner question stays. In the
    // third, questions without a result give ok with no record, and their count is not looked at.
    const Case cases[] = {
        {"beside the result",
         R"({"ok":true,"resultado":{"id_resultado":5,"perguntas":[]},"perguntas":[)" + pergunta +
             "," + pergunta + "]}",
         true, 2},
        {"inside only",
         R"({"ok":true,"resultado":{"id_resultado":5,"perguntas":[)" + pergunta + "]}}", true, 1},
        {"no result", R"({"ok":true,"perguntas":[)" + pergunta + "]}", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.On("GET", kDetalhePath, Json(c.body));
        ApiResultHolder<ResultadoDetalheDTO> holder;
        Run(ResultadoDetalheApi::Instance(World())->GetDetalhePorResultadoId(5, holder.Callback()),
            holder);
        EXPECT_TRUE(holder.ok);
        ASSERT_EQ(holder.answer.has_value(), c.result);
        if (c.result) {
            EXPECT_EQ(holder.answer->perguntas.size(), c.perguntas);
        }
    }
    EXPECT_EQ(server.RequestsTo(kDetalhePath).at(0).target,
              std::string(kDetalhePath) + "?id_resultado=5");
}

}  // namespace
