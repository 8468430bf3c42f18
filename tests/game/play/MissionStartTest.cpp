// The mission start and cancel calls against a scripted loopback server (an older recorded
// session cancelled before the start, the forms in order, every outcome the caller gets), the
// run's counters and the official end, then both calls against agente-server, directly and
// through a proxy that loses or delays the start's answer.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/storage/Preferences.h"
#include "game/missions/PedidoInicio.h"
#include "game/net/ApiResultHolder.h"
#include "game/net/Capacidades.h"
#include "game/play/CancelarMissaoApi.h"
#include "game/play/IniciarMissaoApi.h"
#include "game/play/MissionRun.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionTimeRuntime.h"
#include "game/session/SessionStore.h"
#include "tests/support/GameHarness.h"
#include "tests/support/LoopbackProxy.h"
#include "tests/support/ScriptedGameTest.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/ServerProcess.h"

using namespace agente;
using testsupport::GameHarness;
using testsupport::ScriptedServer;

namespace {

// The path both scripts the reply and looks up the recorded requests, so it has to match what the
// client calls.
constexpr const char* kIniciar = "/api/iniciar_missao.php";
constexpr const char* kCancelar = "/api/cancelar_missao.php";
// The log checks search for this exact text, so it must stay unlike anything else the client
// writes.
constexpr const char* kAuth = "auth-tok-6d1f0e";
// Differs from the token in the start's answer, so the cancel form shows which of the two sessions
// was closed.
constexpr const char* kSessaoAntiga = "sess-old-a81c33";
// The three ids differ (41, 9, 5), so a value read from the wrong key fails a comparison. The
// prize 9 and user 5 are the ones `Start()` asks for by default.
constexpr const char* kIniciada =
    R"({"ok":true,"msg":"Missão iniciada.","id_sessao":41,"token_sessao":"sess-new-0b9e27",)"
    R"("id_premio":9,"id_usuario":5,"reutilizada":false,"sessao_antiga_cancelada":false,)"
    R"("data_inicio_servidor":"2026-06-01 12:00:00"})";

using Host = testsupport::RoutineHost;
using testsupport::Json;

// Runs one client call at a time as a routine on the host object of the "Test" scene, with the
// scripted server answering. A call can end in two ways: its callback fires, or the client moves
// to "LoginScene". The helpers wait for either, and the tests then check which one happened.
class MissionStartTest : public testsupport::ScriptedGameTest {
protected:
    MissionStartTest() {
        testsupport::RegisterHostScene(harness.World());
        // The scene stays empty because the tests only look at its name. It is registered so that
        // the client has a login scene to go to when the login is lost.
        harness.World().RegisterScene("LoginScene", [](engine::World&) {});
        harness.World().LoadSceneNow("Test");
        // Stored before the first call, since a cancel without a login token sends nothing at all.
        SessionStore(Prefs()).SetAuthToken(kAuth);
    }

    // A session left on the device by an earlier run of the app, which this run has yet to read.
    void RecordOldSession() {
        // A temporary writes the keys, then the shared instance is replaced by a blank one. The
        // session therefore exists only in the preferences, and the client has to load it from
        // there.
        MissionSessionRuntime().Set(Prefs(), 5, 9, kSessaoAntiga);
        MissionSessionRuntime::Of(harness.Services()) = {};
    }

    // Looked up again for each call because the host belongs to the loaded scene. The callers use
    // the result directly, so "Test" must still be the current scene.
    Host* HostOf() { return harness.World().FindObjectOfType<Host>(); }

    // Tells a login that was ended from a failure that was merely reported, which leaves the scene
    // as it was.
    bool Left() { return harness.World().CurrentSceneName() == "LoginScene"; }

    ApiResultHolder<IniciarMissaoResponse> Start(int premio = 9) {
        ApiResultHolder<IniciarMissaoResponse> holder;
        HostOf()->StartRoutine(IniciarMissaoApi::GetOrCreateInstance(harness.World())
                                   ->IniciarMissao(5, premio, holder.Callback()));
        // A lost login never fires the callback, so waiting for `finished` alone would run to the
        // limit. After such an ending the returned holder still has `finished` false.
        EXPECT_TRUE(harness.RunUntil([&] { return holder.finished || Left(); }));
        return holder;
    }

    ApiResultHolder<CancelarMissaoResponse> Cancel(std::string token, std::string motivo) {
        ApiResultHolder<CancelarMissaoResponse> holder;
        HostOf()->StartRoutine(CancelarMissaoApi::GetOrCreateInstance(harness.World())
                                   ->CancelarMissao(token, motivo, holder.Callback()));
        // A cancel is not expected to change the scene. The check is there so that, if one did,
        // the wait would stop at once and the caller's own check on `Left()` would report it.
        EXPECT_TRUE(harness.RunUntil([&] { return holder.finished || Left(); }));
        return holder;
    }
};

TEST_F(MissionStartTest, AStartSendsTheTokenThePrizeAndTheOriginWordInOrder) {
    server.On("POST", kIniciar, Json(kIniciada));
    harness.Logs().Clear();
    auto result = Start();

    ASSERT_TRUE(result.Succeeded()) << result.message;
    EXPECT_EQ(result.message, "Missão iniciada.");
    EXPECT_EQ(result.answer->token_sessao, "sess-new-0b9e27");
    EXPECT_EQ(result.answer->id_premio, 9);
    EXPECT_EQ(result.answer->id_usuario, 5);
    EXPECT_EQ(result.answer->id_sessao, 41);
    EXPECT_EQ(result.answer->data_inicio_servidor, "2026-06-01 12:00:00");
    ASSERT_TRUE(server.RequestsTo(kCancelar).empty()) << "no session was recorded";
    auto sent = server.RequestsTo(kIniciar).at(0);
    // The form is compared as a whole, so a field that is missing, added or changed fails, not
    // just a wrong value in one of these three.
    ScriptedServer::Fields expected = {
        {"auth_token", kAuth},
        {"id_premio", "9"},
        {"origem_inicio", IniciarMissaoApi::OrigemInicio(harness.Services().settings)}};
    EXPECT_EQ(sent.form, expected);
    // The login token travels in the form alone; a start carries no authorization header.
    EXPECT_FALSE(sent.Header("Authorization"));
    std::string origem = IniciarMissaoApi::OrigemInicio(harness.Services().settings);
    EXPECT_FALSE(origem.empty());
    EXPECT_EQ(origem.find(' '), std::string::npos) << "one word";

    EXPECT_TRUE(harness.Logs().Contains("[IniciarMissaoApi] URL -> " + server.Url(kIniciar)));
    // The log says that a token was sent but puts a fixed word in its place. The two checks
    // further down make sure that neither the login token nor the new session's token is written
    // out.
    EXPECT_TRUE(harness.Logs().Contains("[IniciarMissaoApi] id_premio=9 | auth_token=[enviado]"));
    EXPECT_TRUE(harness.Logs().Contains("[IniciarMissaoApi] Resposta iniciar_missao.php -> "));
    EXPECT_FALSE(harness.Logs().Contains(kAuth));
    EXPECT_FALSE(harness.Logs().Contains("sess-new-0b9e27")) << "the answer passes the redaction";
    // The caller stores the session; the client does not.
    // A new run reads the session from the store alone.
    EXPECT_FALSE(MissionSessionRuntime().HasActiveSession(Prefs()));
}

// Whatever becomes of the cancel, the start still goes out and succeeds. Only an accepted cancel
// removes the recorded session; after a refusal or an HTTP error the keys stay on the device.
TEST_F(MissionStartTest, ARecordedSessionIsCancelledBeforeTheStart) {
    struct Case {
        const char* name;
        ScriptedServer::Reply cancel;
        // True when the cancel is expected to remove the prize and token keys from the
        // preferences.
        bool cleared;
        // Matched as a part of the log. The row for the broken cancel stops after the colon, so it
        // leaves open which transport message follows.
        const char* log;
    } cases[] = {
        {"cancel accepted", Json(R"({"ok":true,"msg":"Sessão cancelada."})"), true,
         "[IniciarMissaoApi] Sessão antiga cancelada automaticamente: Sessão cancelada."},
        {"cancel refused", Json(R"({"ok":false,"msg":"Sessão não encontrada."})"), false,
         "[IniciarMissaoApi] Não foi possível cancelar sessão pendente antes de iniciar nova "
         "missão: Sessão não encontrada."},
        {"cancel broken", Json("", 502), false,
         "[IniciarMissaoApi] Não foi possível cancelar sessão pendente antes de iniciar nova "
         "missão: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordOldSession();
        ScriptedServer::Reply started = Json(kIniciada);
        // Holding the start's answer opens a window between the end of the cancel and the end of
        // the start, in which the keys can be checked.
        started.hold = true;
        server.Once("POST", kCancelar, c.cancel);
        server.Once("POST", kIniciar, started);
        // The request list grows over the cases, so this count is the index of the case's first
        // request. With 2 requests already recorded, the cancel is entry 2 and the start entry 3.
        size_t before = server.RequestCount();
        harness.Logs().Clear();
        ApiResultHolder<IniciarMissaoResponse> holder;
        HostOf()->StartRoutine(IniciarMissaoApi::GetOrCreateInstance(harness.World())
                                   ->IniciarMissao(5, 9, holder.Callback()));
        // While the start request waits at the server, the keys are already as the cancel left
        // them.
        ASSERT_TRUE(harness.RunUntil([&] { return server.HeldCount() == 1; }));
        EXPECT_EQ(Prefs().HasKey(MissionSessionRuntime::kChaveIdPremio), !c.cleared);
        EXPECT_EQ(Prefs().HasKey(MissionSessionRuntime::kChaveTokenSessao), !c.cleared);
        server.ReleaseHeld();
        ASSERT_TRUE(harness.RunUntil([&] { return holder.finished; }));
        EXPECT_TRUE(holder.Succeeded());
        auto all = server.Requests();
        // Exactly two more requests: a failed cancel is not tried again before the start.
        ASSERT_EQ(all.size(), before + 2);
        EXPECT_EQ(all[before].path, kCancelar);
        EXPECT_EQ(all[before + 1].path, kIniciar) << "the start waits for the cancel";
        ScriptedServer::Fields cancelForm = {
            {"auth_token", kAuth},
            {"token_sessao", kSessaoAntiga},
            {"motivo", "Sessão antiga cancelada automaticamente antes de iniciar nova missão."}};
        EXPECT_EQ(all[before].form, cancelForm);
        EXPECT_TRUE(harness.Logs().Contains(c.log));
        // Two of the cases leave the keys behind. Clearing them here gives the next case nothing
        // but its own record.
        MissionSessionRuntime::Of(harness.Services()).Clear(Prefs());
    }
}

TEST_F(MissionStartTest, AnIncompleteRecordedSessionStartsWithoutACancel) {
    struct Case {
        // Each row spoils one part of the record: user 0, prize 0, a token of blanks, a negative
        // user. One bad part is enough for the record not to count as a session to cancel.
        int user, prize;
        const char* token;
    } cases[] = {{0, 9, kSessaoAntiga}, {5, 0, kSessaoAntiga}, {5, 9, "  "}, {-1, 9, "x"}};
    // This reply stays in place for the four starts of the loop, unlike the one-time replies used
    // where each case has its own answer.
    server.On("POST", kIniciar, Json(kIniciada));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.user) + "/" + std::to_string(c.prize));
        // Left on the device by an earlier run, not yet read by this one.
        MissionSessionRuntime().Set(Prefs(), c.user, c.prize, c.token);
        MissionSessionRuntime::Of(harness.Services()) = {};
        EXPECT_TRUE(Start().Succeeded());
    }
    EXPECT_TRUE(server.RequestsTo(kCancelar).empty());
    EXPECT_EQ(server.RequestsTo(kIniciar).size(), std::size(cases));
}

// Covers the failures that do reach the callback. A refusal arrives with its parsed answer,
// whereas an HTTP error or an unreadable body brings a message and no answer.
TEST_F(MissionStartTest, EachFailedStartReachesTheCallerWithItsMessage) {
    struct Case {
        const char* name;
        ScriptedServer::Reply reply;
        // Whether the caller also gets the parsed answer. The HTTP 500 row has a body that is
        // valid JSON and still expects none, so the status outweighs the body.
        bool record;
        std::string message;  // a prefix
        const char* log;
    } cases[] = {
        {"refusal", Json(R"({"ok":false,"msg":"Não está inscrito nesta missão."})"), true,
         "Não está inscrito nesta missão.", nullptr},
        {"http 500", Json(R"({"ok":false,"msg":"x"})", 500), false, "",
         "[IniciarMissaoApi] Erro HTTP: "},
        {"empty body", Json(""), false,
         "Erro a interpretar JSON: ", "[IniciarMissaoApi] Erro JSON: "},
        {"not json", Json("<html>"), false,
         "Erro a interpretar JSON: ", "[IniciarMissaoApi] Erro JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Once("POST", kIniciar, c.reply);
        harness.Logs().Clear();
        auto result = Start();
        ASSERT_TRUE(result.finished);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.answer.has_value(), c.record);
        // `rfind(text, 0) == 0` means "starts with". An empty prefix matches any message, so the
        // HTTP 500 row really rests on the status check that follows.
        EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << result.message;
        // The status in the text is fixed because 500 is the only status other than 200 in this
        // table; a new row with another one needs this check widened.
        if (c.reply.status != 200) {
            EXPECT_NE(result.message.find(" | HTTP=500"), std::string::npos) << result.message;
        }
        if (c.log) {
            EXPECT_TRUE(harness.Logs().Contains(c.log));
        }
        // An ordinary refusal must not be taken for a lost login, which would throw the player out
        // to the login scene.
        EXPECT_FALSE(Left());
    }
}

TEST_F(MissionStartTest, AStartRefusedForALostLoginEndsTheSessionWithoutACallback) {
    server.On("POST", kIniciar, Json(R"({"ok":false,"msg":"Sessão inválida ou expirada."})"));
    // The wait ends through the scene change here, so the holder comes back untouched.
    auto result = Start();
    EXPECT_FALSE(result.finished);
    EXPECT_TRUE(Left());
    // The reason is left in the preferences, where it outlives the scene that made the call.
    EXPECT_EQ(Prefs().GetString("login_pending_error_msg"), kSessaoExpiradaMsg);
}

// The auth refusal row has the same text that ends the login when a start receives it. A cancel
// just hands it to the caller and the scene stays.
TEST_F(MissionStartTest, ACancelReportsWhatTheServerSaidAndNeverEndsTheLogin) {
    struct Case {
        const char* name;
        std::string token, motivo;
        // Empty when the call is expected to stop before the network. No reply is scripted then
        // and the request count must not move.
        std::optional<ScriptedServer::Reply> reply;
        bool ok;
        std::string message;
        // The reason expected in the form. A blank or empty `motivo` is replaced by "Sessão
        // abandonada."; null marks the row that sends no form to compare.
        const char* motivoSent;
    } cases[] = {
        {"accepted", "sess-1", "Missão abandonada ao fechar a app.",
         Json(R"({"ok":true,"msg":"Cancelada.","id_sessao":3,"missao_paga":true})"), true,
         "Cancelada.", "Missão abandonada ao fechar a app."},
        {"no reason given", "sess-1", " ", Json(R"({"ok":true,"msg":"Cancelada."})"), true,
         "Cancelada.", "Sessão abandonada."},
        {"auth refusal", "sess-1", "", Json(R"({"ok":false,"msg":"Sessão inválida ou expirada."})"),
         false, "Sessão inválida ou expirada.", "Sessão abandonada."},
        {"empty body", "sess-1", "", Json(""), false, "Resposta vazia.", "Sessão abandonada."},
        {"not json", "sess-1", "", Json("{"), false, "Erro JSON: ", "Sessão abandonada."},
        {"http 503", "sess-1", "", Json("", 503), false, "", "Sessão abandonada."},
        {"no session token", "  ", "", std::nullopt, false, "Sessão local inválida.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply) server.Once("POST", kCancelar, *c.reply);
        size_t before = server.RequestsTo(kCancelar).size();
        harness.Logs().Clear();
        auto result = Cancel(c.token, c.motivo);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.ok, c.ok);
        // Again a "starts with" check: the JSON error row gives only the fixed beginning, and the
        // HTTP 503 row leaves the text open and is checked by its status.
        EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << result.message;
        if (c.reply && c.reply->status != 200) {
            EXPECT_NE(result.message.find(" | HTTP=503"), std::string::npos);
        }
        auto sent = server.RequestsTo(kCancelar);
        // One more request when a reply was scripted, none otherwise. A session token of blanks is
        // therefore refused on the device.
        ASSERT_EQ(sent.size(), before + (c.reply ? 1 : 0));
        if (c.motivoSent) {
            ScriptedServer::Fields form = {
                {"auth_token", kAuth}, {"token_sessao", c.token}, {"motivo", c.motivoSent}};
            EXPECT_EQ(sent.back().form, form);
        }
        EXPECT_FALSE(Left());
        EXPECT_FALSE(harness.Logs().Contains("CancelarMissaoApi")) << "the client writes no log";
    }
    // Without a login token nothing is sent either.
    SessionStore(Prefs()).SetAuthToken("");
    // Counts requests to all paths, so the missing login token is shown to stop the call before
    // anything is sent.
    size_t before = server.RequestCount();
    auto result = Cancel("sess-1", "");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Sessão local inválida.");
    EXPECT_EQ(server.RequestCount(), before);
}

TEST_F(MissionStartTest, AServerThatNeverAnswersEndsInAFailureAfterTheTimeOut) {
    ScriptedServer::Reply held = Json(kIniciada);
    held.hold = true;
    server.On("POST", kIniciar, held);
    ApiResultHolder<IniciarMissaoResponse> holder;
    HostOf()->StartRoutine(IniciarMissaoApi::GetOrCreateInstance(harness.World())
                               ->IniciarMissao(5, 9, holder.Callback()));
    // The limit has to be longer than the client's own time-out, or this wait would give up before
    // the failure it is looking for.
    ASSERT_TRUE(harness.RunUntil([&] { return holder.finished; }, 45.0));
    EXPECT_FALSE(holder.ok);
    // No response arrived, so there is no HTTP status and the message shows 0.
    EXPECT_NE(holder.message.find(" | HTTP=0"), std::string::npos) << holder.message;
    // Released only after the failure was seen; an earlier release would deliver the good answer
    // and turn the start into a success.
    server.ReleaseHeld();
}

TEST(MissionRunTest, CountersMoveOnlyWithinTheMission) {
    MissionRun run;
    // Set before `ResetRun()`, which puts the question back to 1 and the right answers to 0 but
    // keeps the total.
    run.TotalPerguntas = 8;
    run.ResetRun();
    EXPECT_EQ(run.PerguntaAtual, 1);
    EXPECT_FALSE(run.EstaNaUltimaPergunta());
    // Starting at 1 with a total of 8, seven steps reach the last question and the other five
    // change nothing.
    for (int i = 0; i < 12; ++i) run.ProximaPergunta();
    EXPECT_EQ(run.PerguntaAtual, 8) << "never beyond the total";
    EXPECT_TRUE(run.EstaNaUltimaPergunta());
    run.Acertou();
    run.Acertou();
    EXPECT_EQ(run.RespostasCertas, 2);
    run.ResetRun();
    EXPECT_EQ(run.PerguntaAtual, 1);
    EXPECT_EQ(run.RespostasCertas, 0);
    EXPECT_EQ(run.TotalPerguntas, 8);
}

// The mission counts as ended from the very second of its end time. A text that is empty, blank or
// not a real date never ends it.
TEST(MissionTimeRuntimeTest, TheOfficialEndIsReachedAtItsInstant) {
    GameHarness harness;  // the local clock stands at 2026-06-01 12:00:00
    struct Case {
        const char* text;
        bool ended;
    } cases[] = {
        {"", false},
        {"   ", false},
        {"amanhã", false},
        {"2026-02-30 10:00:00", false},
        {"2026-06-01 12:00:01", false},
        {"2026-06-01 12:00:00", true},
        {"2026-05-31 23:59:59", true},
        {"2026-06-01", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // `Carregar` reads the text from the preferences, so the key has to be written first.
        harness.Prefs().SetString(MissionTimeRuntime::kChaveDataTermino, c.text);
        MissionTimeRuntime::Of(harness.Services()).Carregar(harness.Prefs());
        // The raw text is kept exactly as stored, even when no date can be read from it; the three
        // blanks come back as three blanks.
        EXPECT_EQ(MissionTimeRuntime::Of(harness.Services()).DataTerminoRaw, c.text);
        EXPECT_EQ(MissionTimeRuntime::Of(harness.Services()).MissaoTerminouAgora(harness.Clock()),
                  c.ended);
    }
    MissionTimeRuntime::Of(harness.Services()).Limpar();
    EXPECT_FALSE(MissionTimeRuntime::Of(harness.Services()).MissaoTerminouAgora(harness.Clock()));
    EXPECT_EQ(MissionTimeRuntime::Of(harness.Services()).DataTerminoRaw, "");
}

// Both calls against agente-server: a start, a second start that cancels the first session on
// the way, and a cancel of the second.
TEST(MissionStartServerTest, StartsCancelsAndReplacesSessionsOnTheServer) {
    // Started first, because the login, the prize lookup and the harness's base URL all depend on
    // its port.
    testsupport::ServerProcess process;
    ASSERT_TRUE(process.Started()) << process.Error();
    httplib::Client http("127.0.0.1", process.Port());
    // The login goes straight over HTTP, without the game client, so the test covers only the two
    // mission calls.
    auto login =
        http.Post("/api/login.php", httplib::Params{{"email", testsupport::kDemoEmail},
                                                    {"password", testsupport::kDemoPassword}});
    ASSERT_TRUE(login);
    auto loggedIn = nlohmann::json::parse(login->body);
    ASSERT_TRUE(loggedIn.value("ok", false)) << login->body;
    auto gratis = http.Get("/api/gerar_premio_gratis_diario.php");
    ASSERT_TRUE(gratis);
    // A missing field becomes 0, which the next check stops before a start is made for a prize
    // that does not exist.
    int premio = nlohmann::json::parse(gratis->body).value("id_premio", 0);
    ASSERT_GT(premio, 0);

    GameHarness harness(process.BaseUrl());
    testsupport::RegisterHostScene(harness.World());
    harness.World().LoadSceneNow("Test");
    SessionStore(harness.Prefs()).SetAuthToken(loggedIn.value("auth_token", ""));
    // Kept for the whole test, so the pointer relies on the "Test" scene staying loaded.
    Host* host = harness.World().FindObjectOfType<Host>();

    auto start = [&] {
        ApiResultHolder<IniciarMissaoResponse> holder;
        host->StartRoutine(
            IniciarMissaoApi::GetOrCreateInstance(harness.World())
                ->IniciarMissao(loggedIn.value("id_usuario", 0), premio, holder.Callback()));
        EXPECT_TRUE(harness.RunUntil([&] { return holder.finished; }));
        return holder;
    };
    auto first = start();
    ASSERT_TRUE(first.Succeeded()) << first.message;
    EXPECT_EQ(first.answer->id_premio, premio);
    EXPECT_EQ(first.answer->id_usuario, loggedIn.value("id_usuario", 0));
    // The client does not store the session it started; that is the caller's part. Without this
    // step the second start would find nothing to cancel.
    MissionSessionRuntime::Of(harness.Services())
        .Set(harness.Prefs(), first.answer->id_usuario, first.answer->id_premio,
             first.answer->token_sessao);

    harness.Logs().Clear();
    auto second = start();
    ASSERT_TRUE(second.Succeeded()) << second.message;
    // A different token shows that the server opened a new session and did not hand back the
    // first.
    EXPECT_NE(second.answer->token_sessao, first.answer->token_sessao);
    EXPECT_TRUE(
        harness.Logs().Contains("[IniciarMissaoApi] Sessão antiga cancelada automaticamente: "));
    // The cancel removed the first session's record, and the second has not been stored by a
    // caller, so nothing is recorded now.
    EXPECT_FALSE(MissionSessionRuntime::Of(harness.Services()).HasActiveSession(harness.Prefs()));

    // `ok` is left unchecked: what matters is that the server's message names the session as
    // already closed.
    ApiResultHolder<CancelarMissaoResponse> again;
    host->StartRoutine(CancelarMissaoApi::GetOrCreateInstance(harness.World())
                           ->CancelarMissao(first.answer->token_sessao, "", again.Callback()));
    ASSERT_TRUE(harness.RunUntil([&] { return again.finished; }));
    // The second start closed the first session on the server already.
    EXPECT_NE(again.message.find("encerrada"), std::string::npos) << again.message;

    ApiResultHolder<CancelarMissaoResponse> cancel;
    host->StartRoutine(CancelarMissaoApi::GetOrCreateInstance(harness.World())
                           ->CancelarMissao(second.answer->token_sessao,
                                            "Missão abandonada ao fechar a app.",
                                            cancel.Callback()));
    ASSERT_TRUE(harness.RunUntil([&] { return cancel.finished; }));
    // Acceptance shows that the second session was still open, untouched by the repeated cancel of
    // the first.
    EXPECT_TRUE(cancel.ok) << cancel.message;
}

// A paid mission started through a proxy that loses or delays the start's answer, against
// agente-server. With `id_pedido` announced, the start is sent again with the id kept on the
// device and gets the session the lost answer carried, however late; the mission is then played
// once. Without the announcement the client speaks the plain protocol: no id, no second send.
class LostStartAnswerTest : public ::testing::Test {
protected:
    // Talks to the server's own port, past the proxy, so that the preparation is not affected by
    // the proxy and does not depend on it.
    void SetUp() override {
        ASSERT_TRUE(process.Started()) << process.Error();
        ASSERT_TRUE(proxy.Started());
        httplib::Client http("127.0.0.1", process.Port());
        auto login =
            http.Post("/api/login.php", httplib::Params{{"email", testsupport::kDemoEmail},
                                                        {"password", testsupport::kDemoPassword}});
        ASSERT_TRUE(login);
        auto loggedIn = nlohmann::json::parse(login->body);
        ASSERT_TRUE(loggedIn.value("ok", false)) << login->body;
        auth = loggedIn.value("auth_token", "");
        user = loggedIn.value("id_usuario", 0);
        auto catalogue = nlohmann::json::parse(http.Get("/api/get_premios.php")->body);
        // The prize is found by its name because its id is the server's to give. If the name is
        // missing, `prize` stays 0 and the set-up stops.
        for (const auto& p : catalogue.value("premios", nlohmann::json::array()))
            if (p.value("nome_premio", "") == "Consola portátil") prize = p.value("id_premio", 0);
        ASSERT_GT(prize, 0) << catalogue.dump();
        // Only kept here, not applied. A test that passes it to `Capacidades::LerDaVersao` gets
        // the protocol with `id_pedido`; one that does not gets the plain one.
        version = http.Get("/api/get_versao.php")->body;

        testsupport::RegisterHostScene(harness.World());
        harness.World().LoadSceneNow("Test");
        SessionStore(harness.Prefs()).SetAuthToken(auth);
    }

    ApiResultHolder<IniciarMissaoResponse> Start() {
        ApiResultHolder<IniciarMissaoResponse> holder;
        harness.World().FindObjectOfType<Host>()->StartRoutine(
            IniciarMissaoApi::GetOrCreateInstance(harness.World())
                ->IniciarMissao(user, prize, holder.Callback()));
        // The longer limit leaves room for a first send that times out and the second send after
        // it.
        EXPECT_TRUE(harness.RunUntil([&] { return holder.finished; }, 30.0));
        return holder;
    }

    // Posts directly to the server, past the proxy, and adds the login token to its own copy of
    // the form. The result is null when no answer came and a discarded value when the body is not
    // JSON.
    nlohmann::json Server(const std::string& path, httplib::Params form) {
        // The port is read on each call because the server may be restarted in the middle of a
        // test.
        httplib::Client http("127.0.0.1", process.Port());
        form.emplace("auth_token", auth);
        auto answer = http.Post(path, form);
        return answer ? nlohmann::json::parse(answer->body, nullptr, false) : nlohmann::json();
    }
    // Asks the server for its own view of the mission. This request carries the login token in a
    // header, not in a form.
    bool PlayedOnServer() {
        httplib::Client http("127.0.0.1", process.Port());
        auto answer =
            http.Get("/api/get_estado_missao_utilizador.php?id_premio=" + std::to_string(prize),
                     {{"Authorization", "Bearer " + auth}});
        return nlohmann::json::parse(answer->body).value("ja_jogou", false);
    }

    // The order of these members matters. They are built from top to bottom: the proxy needs the
    // server's port and the harness needs the proxy's address. They are destroyed in reverse, so
    // the server goes last.
    testsupport::ServerProcess process;
    testsupport::LoopbackProxy proxy{process.Port()};
    GameHarness harness{proxy.BaseUrl()};
    std::string auth, version;
    int user = 0, prize = 0;
};

TEST_F(LostStartAnswerTest, ALateAnswerIsReplacedByTheSecondSendOfTheSameStart) {
    Capacidades::LerDaVersao(harness.World(), version);
    ASSERT_TRUE(Capacidades::Tem(harness.World(), Capacidades::kIdPedido)) << version;
    // The first answer comes two seconds after the client gave up on it.
    proxy.HoldAnswers("iniciar_missao", 1, IniciarMissaoApi::kTempoLimiteSegundos + 2);
    auto start = Start();
    EXPECT_EQ(proxy.Held(), 1);
    ASSERT_TRUE(start.Succeeded()) << start.message;
    EXPECT_TRUE(start.answer->reutilizada) << "the second send is the first start";
    // The id is dropped once an answer has arrived. Were it kept, the next press would ask for
    // this same start again.
    EXPECT_FALSE(PedidoInicio::Pendente(harness.Prefs(), user, prize));
    EXPECT_FALSE(PlayedOnServer());
    // A finish accepted with this token shows that the reused answer carries a session that is
    // open and can be played to its end.
    auto finish = Server("/api/finalizar_missao.php", {{"id_premio", std::to_string(prize)},
                                                       {"token_sessao", start.answer->token_sessao},
                                                       {"numero_respostas_certas", "0"},
                                                       {"numero_pontos_total", "0"},
                                                       {"tempo_total", "10.00"}});
    EXPECT_TRUE(finish.value("ok", false)) << finish.dump();
}

TEST_F(LostStartAnswerTest, AStartWhoseAnswersWereLostIsStillThePlayersLongAfter) {
    Capacidades::LerDaVersao(harness.World(), version);
    // Both sends of the first press lose their answers: the session is open on the server, the
    // device never heard of it, and keeps the start's id.
    proxy.HoldAnswers("iniciar_missao", 2, -1);
    auto first = Start();
    EXPECT_EQ(proxy.Held(), 2);
    EXPECT_FALSE(first.ok);
    EXPECT_TRUE(PedidoInicio::Pendente(harness.Prefs(), user, prize));

    // A minute later (the server's clock moved on, far past its five seconds of grace), the
    // player presses "Jogar" again: the same start, the same session, the mission still to play.
    process.Restart({"--auto-confirm", "--clock-offset", "60"});
    ASSERT_TRUE(process.Started()) << process.Error();
    // The proxy was built with the old process's port, so it has to be pointed at the new one
    // before the next start.
    proxy.SetUpstream(process.Port());
    EXPECT_TRUE(PlayedOnServer()) << "the server alone cannot tell a lost answer from a play";
    // The id still on the device is what makes this the same start; the server by then reports the
    // mission as played.
    auto second = Start();
    ASSERT_TRUE(second.Succeeded()) << second.message;
    EXPECT_TRUE(second.answer->reutilizada);
    EXPECT_FALSE(PedidoInicio::Pendente(harness.Prefs(), user, prize));
    auto finish =
        Server("/api/finalizar_missao.php", {{"id_premio", std::to_string(prize)},
                                             {"token_sessao", second.answer->token_sessao},
                                             {"numero_respostas_certas", "0"},
                                             {"numero_pontos_total", "0"},
                                             {"tempo_total", "10.00"}});
    EXPECT_TRUE(finish.value("ok", false)) << finish.dump();
    // Played once: a third start is refused.
    auto third = Start();
    // A refusal still comes with its parsed answer, which is needed to read `msg`.
    ASSERT_TRUE(third.answer.has_value()) << third.message;
    EXPECT_EQ(third.answer->msg, "Já realizou esta missão.");
}

TEST_F(LostStartAnswerTest, WithoutTheAnnouncementTheStartIsThePlainProtocolsOne) {
    // No version read: nothing announced. One send, no id, and the start's own short time-out.
    proxy.HoldAnswers("iniciar_missao", 1, -1);
    harness.Logs().Clear();
    auto first = Start();
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(proxy.Held(), 1);
    EXPECT_FALSE(harness.Logs().Contains("enviado de novo"));
    // With no id announced there is nothing to keep for a later press.
    EXPECT_FALSE(PedidoInicio::Pendente(harness.Prefs(), user, prize));
    // Pressed again within the server's grace, it still gets the session.
    auto second = Start();
    ASSERT_TRUE(second.Succeeded()) << second.message;
    EXPECT_TRUE(second.answer->reutilizada);
}

}  // namespace
