// The finish call against a scripted loopback server: the form in its order with the result's
// answer slots, the time with two decimals and a point, log lines that never show either token,
// and each outcome the caller gets.
#include <gtest/gtest.h>

#include "engine/storage/Preferences.h"
#include "game/net/ApiResultHolder.h"
#include "game/play/FinalizarMissaoApi.h"
#include "game/play/MissionAnswerLog.h"
#include "game/session/SessionStore.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedGameTest.h"
#include "tests/support/ScriptedServer.h"

using namespace agente;
using testsupport::GameHarness;
using testsupport::ScriptedServer;

namespace {

// Each finish in these tests posts here. The scripted server matches on this path, so a request
// sent elsewhere would not show up in RequestsTo(kPath).
constexpr const char* kPath = "/api/finalizar_missao.php";
// Both tokens are distinctive strings, so finding either one in the log can only mean the call
// wrote it there.
constexpr const char* kAuth = "tok-auth-91e0aa";
constexpr const char* kSessao = "sess-tok-52fd10";

using Host = testsupport::RoutineHost;
using testsupport::Json;

// Fixture holding one finished mission to send. The constructor loads the host scene, whose
// RoutineHost runs the call's coroutine, and registers an empty LoginScene so that a lost login
// has a scene to go to. Tests adjust `resultado`, script a reply and then call Finish().
class FinalizarMissaoApiTest : public testsupport::ScriptedGameTest {
protected:
    FinalizarMissaoApiTest() {
        testsupport::RegisterHostScene(harness.World());
        harness.World().RegisterScene("LoginScene", [](engine::World&) {});
        harness.World().LoadSceneNow("Test");
        resultado.idUsuario = 5;
        resultado.idPremio = 12;
        resultado.tokenSessao = kSessao;
        resultado.respostasCertas = 6;
        resultado.pontosAtuais = 123456;
        resultado.tempoDecorrido = 95.25f;
        // A slot left at -1 is still sent, with "-1" as its question id and an empty answer.
        resultado.perguntaIds.fill(-1);
    }

    // Runs one finish to its end and returns what the callback stored. The callback writes into
    // the local holder, so the wait has to come before the return.
    ApiResultHolder<FinalizarMissaoResponse> Finish() {
        ApiResultHolder<FinalizarMissaoResponse> holder;
        FinalizarMissaoApi* api = FinalizarMissaoApi::GetOrCreateInstance(harness.World());
        harness.World().FindObjectOfType<Host>()->StartRoutine(
            api->FinalizarMissao(resultado, holder.Callback()));
        // Two ways out are needed: a lost login changes scene without calling back, so waiting for
        // `finished` alone would use up the whole wait and fail.
        EXPECT_TRUE(harness.RunUntil(
            [&] { return holder.finished || harness.World().CurrentSceneName() == "LoginScene"; }));
        return holder;
    }

    // Passed to the API by Finish(), so a test must change it before that call.
    MissionPendingData resultado;
};

// Compares the whole form as an ordered list, so a missing, extra or misplaced field fails the
// test.
TEST_F(FinalizarMissaoApiTest, SendsTheTotalsAndTheEightSlotsInOrder) {
    SessionStore(harness.Prefs()).SetAuthToken(kAuth);
    resultado.perguntaIds[0] = 71;
    resultado.respostasDadas[0] = "2";
    resultado.perguntaIds[1] = 72;
    resultado.respostasDadas[1] = "3";
    MissionAnswerLog::Of(harness.Services())
        .SetPergunta(1, 99);  // not read: the result's own slots are sent
    // Registered with On, not Once, because this test finishes twice.
    server.On("POST", kPath, Json(R"({"ok":true,"msg":"Resultado registado."})"));
    harness.Logs().Clear();
    auto result = Finish();
    EXPECT_TRUE(harness.Logs().Contains("[FinalizarMissaoApi] Instância criada automaticamente."));

    auto sent = server.RequestsTo(kPath).at(0);
    ScriptedServer::Fields expected = {{"auth_token", kAuth},
                                       {"id_premio", "12"},
                                       {"token_sessao", kSessao},
                                       {"numero_respostas_certas", "6"},
                                       {"numero_pontos_total", "123456"},
                                       {"tempo_total", "95.25"},
                                       {"id_pergunta1", "71"},
                                       {"resposta_dada1", "2"},
                                       {"id_pergunta2", "72"},
                                       {"resposta_dada2", "3"}};
    // Form slots count from 1 and the arrays from 0, so slot 2 is perguntaIds[1]. Slots 3 to 8
    // were never filled; they add 12 fields to the 10 above, 22 in all.
    for (int n = 3; n <= 8; ++n) {
        expected.push_back({"id_pergunta" + std::to_string(n), "-1"});
        expected.push_back({"resposta_dada" + std::to_string(n), ""});
    }
    EXPECT_EQ(sent.form, expected);
    // The login token travels as a form field, not as a header.
    EXPECT_FALSE(sent.Header("Authorization"));
    EXPECT_FALSE(sent.FormField("id_usuario")) << "the player's id is not sent";

    EXPECT_TRUE(harness.Logs().Contains("[FinalizarMissaoApi] URL -> " + server.Url(kPath)));
    EXPECT_TRUE(harness.Logs().Contains(
        "[FinalizarMissaoApi] id_premio=12 | token_sessao=[REDACTED] | auth_token=[enviado]"));
    EXPECT_FALSE(harness.Logs().Contains(kAuth));
    EXPECT_FALSE(harness.Logs().Contains(kSessao));

    // With no token the field is still sent, but empty, and the log says so instead of claiming
    // one was sent. back() picks this second request.
    SessionStore(harness.Prefs()).SetAuthToken("");
    Finish();
    EXPECT_EQ(server.RequestsTo(kPath).back().FormField("auth_token"), "");
    EXPECT_TRUE(harness.Logs().Contains("auth_token=(vazio)"));
}

// Rounding may carry into the whole seconds: 59.999 is 5999.9 hundredths, which becomes 6000 and
// so "60.00". Minutes are never split off and thousands get no separator, as 1234.5 giving
// "1234.50" shows.
TEST_F(FinalizarMissaoApiTest, TheTimeHasTwoDecimalsAndAPoint) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {{95.25f, "95.25"}, {180.0f, "180.00"}, {0.0f, "0.00"},
                          {12.3f, "12.30"},  {59.999f, "60.00"}, {1234.5f, "1234.50"}};
    for (const Case& c : cases) EXPECT_EQ(FinalizarMissaoApi::FormatarTempo(c.seconds), c.text);
}

// `ok` and `record` together tell three endings apart: both true is a success, a record without ok
// is a refusal by the server, and neither means no usable reply came back. The status 500 row has
// a body saying ok, which shows that the HTTP status outranks the body.
TEST_F(FinalizarMissaoApiTest, EachOutcomeReachesTheCaller) {
    SessionStore(harness.Prefs()).SetAuthToken(kAuth);
    struct Case {
        const char* name;
        ScriptedServer::Reply reply;
        bool ok;
        bool record;
        const char* message;  // the start of it
        const char* errorLog;
        // Rows that leave this out expect an empty code in the parsed answer.
        const char* erro = "";
    };
    const Case cases[] = {
        {"success",
         Json(R"({"ok":true,"msg":"Resultado registado.","id_resultado":8,"auth_token":"x"})"),
         true, true, "Resultado registado.", nullptr},
        {"refused", Json(R"({"ok":false,"msg":"Sessão de jogo não encontrada."})"), false, true,
         "Sessão de jogo não encontrada.", nullptr},
        {"refused with a code",
         Json(R"({"ok":false,"msg":"Sessão cancelada.","erro":"SESSAO_CANCELADA"})"), false, true,
         "Sessão cancelada.", nullptr, "SESSAO_CANCELADA"},
        {"status 500", Json(R"({"ok":true})", 500), false, false,
         "O servidor do jogo recusou o pedido. Tente mais tarde. | HTTP=500",
         "[FinalizarMissaoApi] Erro HTTP: HTTP/1.1 500 Internal Server Error | HTTP=500"},
        {"empty", Json(""), false, false,
         "Erro a interpretar JSON: ", "[FinalizarMissaoApi] Erro JSON: "},
        {"not JSON", Json("<html/>"), false, false,
         "Erro a interpretar JSON: ", "[FinalizarMissaoApi] Erro JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Once("POST", kPath, c.reply);
        // Cleared for each case, so a line left by an earlier row cannot satisfy this one's log
        // checks.
        harness.Logs().Clear();
        auto result = Finish();
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.answer.has_value(), c.record);
        // rfind from position 0 tests for a prefix; the JSON error rows give only the fixed start
        // of their message.
        EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << result.message;
        if (c.errorLog) {
            EXPECT_TRUE(harness.Logs().Contains(c.errorLog));
        }
        if (c.record) {
            EXPECT_EQ(result.answer->erro, c.erro);
            EXPECT_TRUE(
                harness.Logs().Contains("[FinalizarMissaoApi] Resposta finalizar_missao.php -> "));
        }
    }
    EXPECT_FALSE(harness.Logs().Contains(kAuth));
}

// This refusal has the same shape as those above, yet it is handled as the end of the login: no
// callback, the login scene loaded and the saved player removed.
TEST_F(FinalizarMissaoApiTest, ALostLoginSessionEndsTheSessionWithoutACallback) {
    SessionStore(harness.Prefs()).SetAuthToken(kAuth);
    // Stored first so that its removal can be seen at the end.
    harness.Prefs().SetInt("id_usuario", 5);
    server.Once("POST", kPath, Json(R"({"ok":false,"msg":"Utilizador não autenticado."})"));
    auto result = Finish();
    EXPECT_FALSE(result.finished);
    harness.Step();
    EXPECT_EQ(harness.World().CurrentSceneName(), "LoginScene");
    EXPECT_FALSE(harness.Prefs().HasKey("id_usuario"));
}

}  // namespace
