// The one delivery of a mission's result against a scripted loopback server: what each answer
// settles (delivered, refused for good, kept), what stays on the device after each, how often
// it tries while no answer comes back, and the records it keeps without sending.
#include <gtest/gtest.h>

#include <vector>

#include "engine/net/Reachability.h"
#include "engine/storage/Preferences.h"
#include "game/play/MissionAnswerLog.h"
#include "game/play/MissionDelivery.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/session/ProtectedPreference.h"
#include "game/session/SessionStore.h"
#include "tests/support/ScriptedGameTest.h"

using namespace agente;
using testsupport::Json;
using testsupport::ScriptedServer;
using Outcome = MissionDelivery::Outcome;
using Kept = MissionDelivery::Kept;

namespace {

constexpr const char* kPath = "/api/finalizar_missao.php";
constexpr const char* kSessao = "sess-entrega-7d21";

// Inherits the server, the harness and the frame loop, and adds a logged-in player 5 and a world
// with a routine host. LoginScene is an empty stub that gives a lost login somewhere to land.
// ResultadosScene2 is a stub too, so no real screen runs beside the delivery under test.
class MissionDeliveryTest : public testsupport::ScriptedGameTest {
protected:
    MissionDeliveryTest() {
        testsupport::RegisterHostScene(World());
        World().RegisterScene("LoginScene", [](engine::World&) {});
        World().RegisterScene("ResultadosScene2", [](engine::World&) {});
        // Deliver dereferences the RoutineHost it finds in the world without a null check, so a
        // scene that holds one has to be loaded before a test body runs.
        World().LoadSceneNow("Test");
        SessionStore(Prefs()).SetAuthToken("auth-entrega-1");
        Prefs().SetInt("id_usuario", 5);
    }
    // A pending record as the summary stores it, with its mission session and answer log.
    MissionPendingData Store(int idUsuario = 5, std::string dataTermino = "2026-06-02 12:00:00") {
        MissionPendingData r;
        r.existeResultadoPendente = true;
        r.idUsuario = idUsuario;
        r.idPremio = 12;
        r.tokenSessao = kSessao;
        r.dataTerminoRaw = dataTermino;
        r.tempoDecorrido = 95.25f;
        r.pontosAtuais = 123456;
        r.respostasCertas = 6;
        r.perguntaIds.fill(-1);
        MissionPersistence::Save(Prefs(), r);
        // The session carries the same player, prize and token as the record, so a test can tell
        // whether a settled delivery also drops the session, or a kept one leaves it alone.
        MissionSessionRuntime::Of(harness.Services()).Set(Prefs(), idUsuario, 12, kSessao);
        MissionAnswerLog::Of(harness.Services()).SetResposta(1, "2");
        // Hands back what the store gives on reading, not the struct filled above, so a delivery
        // starts from the same data a later run of the game would find.
        return MissionPersistence::Load(Prefs());
    }

    MissionDelivery::Result Deliver(MissionPendingData record,
                                    MissionDelivery::RetryPolicy policy = {}) {
        // The routine writes into these two locals through references, so this function must not
        // return while the routine can still write to them. That is what the wait below is for.
        MissionDelivery::Result result;
        bool done = false;
        // The lambda captures nothing on purpose: a coroutine copies its parameters into its own
        // frame, but captures stay in the closure object, which may be gone by the time the
        // routine resumes. Anything it needs is therefore passed as a parameter.
        auto run = [](MissionDelivery delivery, MissionPendingData r, MissionDelivery::Result& out,
                      bool& finished) -> engine::Routine {
            MissionDelivery::Delivery envio = delivery.Deliver(std::move(r));
            out = co_await envio;
            finished = true;
        };
        World().FindObjectOfType<testsupport::RoutineHost>()->StartRoutine(
            run(MissionDelivery(World(), policy), std::move(record), result, done));
        // Ends on the result or on the login scene, whichever is seen first. If the scene came
        // first, the result would be returned as it stood, still default built.
        EXPECT_TRUE(RunUntil([&] { return done || World().CurrentSceneName() == "LoginScene"; }));
        return result;
    }

    bool PendingStored() { return MissionPersistence::Load(Prefs()).existeResultadoPendente; }
    bool SessionStored() { return Prefs().HasKey(MissionSessionRuntime::kChaveIdPremio); }
};

TEST_F(MissionDeliveryTest, EachAnswerSettlesTheResultOrKeepsIt) {
    struct Case {
        const char* name;
        std::vector<ScriptedServer::Reply> replies;
        Outcome outcome;
        Kept kept;
        int sent;
        // Compared as the start of the delivered message, so a row stays valid when more text
        // follows it.
        const char* message;
    };
    // Two rows carry the same "Sessão de jogo não encontrada." and end differently: with the code
    // SESSAO_JOGO the result is refused and dropped, without a code it is kept. The code decides,
    // not the text. An understood "ok":false costs one try, whereas a 502, a 503 or a body that is
    // not JSON counts as no answer and is tried again.
    const Case cases[] = {
        {"registered",
         {Json(R"({"ok":true,"msg":"Resultado registado."})")},
         Outcome::Delivered,
         Kept::None,
         1,
         "Resultado registado."},
        {"sent before: the first result stands",
         {Json(R"({"ok":true,"msg":"Resultado já registado."})")},
         Outcome::Delivered,
         Kept::None,
         1,
         "Resultado já registado."},
        {"after the prize's end",
         {Json(R"({"ok":true,"msg":"Resultado registado depois do fim da missão."})")},
         Outcome::Delivered,
         Kept::None,
         1,
         "Resultado registado depois do fim da missão."},
        {"no session for this player and prize",
         {Json(R"({"ok":false,"msg":"Sessão de jogo não encontrada.","erro":"SESSAO_JOGO"})")},
         Outcome::Refused,
         Kept::None,
         1,
         "Sessão de jogo não encontrada."},
        {"abandoned",
         {Json(R"({"ok":false,"msg":"Missão cancelada.","erro":"SESSAO_CANCELADA"})")},
         Outcome::Refused,
         Kept::None,
         1,
         "Missão cancelada."},
        {"invalid result",
         {Json(R"({"ok":false,"msg":"Resultado inválido.","erro":"RESULTADO_INVALIDO"})")},
         Outcome::Refused,
         Kept::None,
         1,
         "Resultado inválido."},
        {"a refusal with no code (a server of the protocol as it was)",
         {Json(R"({"ok":false,"msg":"Sessão de jogo não encontrada."})")},
         Outcome::Kept,
         Kept::NotAccepted,
         1,
         "Sessão de jogo não encontrada."},
        {"a refusal with another code",
         {Json(R"({"ok":false,"msg":"Tente novamente.","erro":"ERRO"})")},
         Outcome::Kept,
         Kept::NotAccepted,
         1,
         "Tente novamente."},
        {"answers lost twice, then the server's yes",
         {Json("", 502), Json("<html>proxy</html>"),
          Json(R"({"ok":true,"msg":"Resultado já registado."})")},
         Outcome::Delivered,
         Kept::None,
         3,
         "Resultado já registado."},
        {"no answer on any try",
         {Json("{}", 503), Json("{}", 503), Json("{}", 503)},
         Outcome::Kept,
         Kept::NoAnswer,
         3,
         "O servidor do jogo recusou o pedido."},
    };
    // A fourth try would be delivered.
    server.On("POST", kPath, Json(R"({"ok":true,"msg":"Resultado registado."})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionPendingData record = Store();
        // Queued replies are used in order before the standing one. Each row queues exactly as
        // many as it expects to be sent, so nothing is left over to answer the next row.
        for (const auto& reply : c.replies) server.Once("POST", kPath, reply);
        // The server's list of requests grows over the whole table, so a row's own count is the
        // difference: a row with three tries that starts at 8 must end at 11.
        size_t before = server.RequestsTo(kPath).size();
        harness.Logs().Clear();
        MissionDelivery::Result r = Deliver(record);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.kept, c.kept);
        EXPECT_EQ(r.tentativas, c.sent);
        EXPECT_EQ(server.RequestsTo(kPath).size() - before, size_t(c.sent));
        EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << r.message;
        for (const auto& sent : server.RequestsTo(kPath))
            EXPECT_EQ(sent.FormField("token_sessao"), kSessao) << "every try sends the record";
        // Delivered and Refused both count as settled: record, session and answers go together. A
        // kept result needs the three of them to stay, which is why the answer "2" must still be
        // readable.
        bool settled = c.outcome != Outcome::Kept;
        EXPECT_EQ(PendingStored(), !settled);
        EXPECT_EQ(SessionStored(), !settled);
        EXPECT_EQ(MissionAnswerLog::Of(harness.Services()).GetResposta(1), settled ? "" : "2");
        if (c.sent > 1) {
            EXPECT_TRUE(
                harness.Logs().Contains("[MissionDelivery] Tentativa 1 de 3 sem resposta ("))
                << "the wait before the next try is logged";
            // Three tries have two waits between them, 1.0 s after the first and 2.0 s after the
            // second. No wait follows the third.
            EXPECT_TRUE(harness.Logs().Contains("nova tentativa dentro de 1.0 s."));
            EXPECT_TRUE(harness.Logs().Contains("nova tentativa dentro de 2.0 s."));
        }
        MissionPersistence::Clear(Prefs());
    }
}

TEST_F(MissionDeliveryTest, DeliveredNamesTheRankingToOpen) {
    // The owner and the end date go into the stored record; the highlighted player and the
    // provisional flag must come out of the result. A past date, a text that is no date and an
    // empty one each give a ranking that is not provisional.
    struct Case {
        int owner;
        const char* end;
        int highlight;
        bool provisional;
    };
    // The harness clock starts at 2026-06-01 12:00:00 local time and moves with every frame
    // the delivery waits for the network: an end still ahead lies an hour away.
    const Case cases[] = {{5, "2026-06-01 13:00:00", 5, true},
                          {0, "2026-06-02 12:00:00", 5, true},  // kept as player 0: who logged in
                          {5, "2026-05-31 12:00:00", 5, false},
                          {5, "amanhã", 5, false},
                          {5, "", 5, false}};
    server.On("POST", kPath, Json(R"({"ok":true,"msg":"Resultado registado."})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        MissionDelivery::Result r = Deliver(Store(c.owner, c.end));
        ASSERT_EQ(r.outcome, Outcome::Delivered);
        EXPECT_EQ(r.idPremio, 12);
        EXPECT_EQ(r.idUsuario, c.highlight);
        EXPECT_EQ(r.provisorio, c.provisional);
    }
}

TEST_F(MissionDeliveryTest, ARecordItCannotSendIsKeptWithoutARequest) {
    struct Case {
        const char* name;
        bool offline;
        Kept kept;
    };
    const Case cases[] = {
        {"offline", true, Kept::Offline},
        {"the token is gone from the protected store", false, Kept::TokenUnreadable}};
    // The standing reply would accept the result, so a delivery that did send would come back
    // Delivered and show up in the outcome as well as in the request list.
    server.On("POST", kPath, Json(R"({"ok":true,"msg":"Resultado registado."})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionPendingData record = Store();
        if (c.offline) {
            harness.Services().reachability.SetOverride(false);
        } else {
            // Removes the token alone and reads the record again: it still says a result is
            // pending, but has no token to send. The record has to be reloaded because the copy
            // from Store still holds the token.
            ProtectedPreference(Prefs()).Forget(MissionPersistence::kChaveTokenProtegido);
            record = MissionPersistence::Load(Prefs());
        }
        harness.Logs().Clear();
        MissionDelivery::Result r = Deliver(record);
        // Restored before the checks, so a failing row cannot leave the next one offline.
        harness.Services().reachability.SetOverride(std::nullopt);
        EXPECT_EQ(r.outcome, Outcome::Kept);
        EXPECT_EQ(r.kept, c.kept);
        EXPECT_TRUE(server.RequestsTo(kPath).empty()) << "an empty token is never sent";
        EXPECT_TRUE(PendingStored());
        EXPECT_TRUE(SessionStored());
        if (!c.offline) {
            EXPECT_EQ(r.message, MissionDelivery::kTokenIlegivel) << "for the player";
            EXPECT_TRUE(harness.Logs().Contains("[MissionDelivery] O token da sessão"));
        }
    }
}

TEST_F(MissionDeliveryTest, NoFurtherTryOnceTheBudgetIsSpentOrForALostLogin) {
    // The next wait would take the delivery past its budget (as after a try that ran into the
    // request's time-out): no second try.
    server.On("POST", kPath, Json(R"({"ok":true,"msg":"Resultado registado."})"));
    server.Once("POST", kPath, Json("{}", 503));
    MissionDelivery::RetryPolicy policy;
    // The first wait is 1.0 s, already longer than this half second, so the delivery stops after
    // one try although the standing reply would have accepted a second.
    policy.orcamentoSegundos = 0.5;
    MissionDelivery::Result r = Deliver(Store(), policy);
    EXPECT_EQ(r.kept, Kept::NoAnswer);
    EXPECT_EQ(r.tentativas, 1);
    EXPECT_TRUE(PendingStored());

    // The login token refused: the guard ends the login, the record waits for the next one.
    server.Once("POST", kPath, Json(R"({"ok":false,"msg":"Sessão inválida ou expirada."})"));
    r = Deliver(Store());
    EXPECT_EQ(r.kept, Kept::LoginLost);
    EXPECT_TRUE(PendingStored());
    // The result can be in before the scene change has taken effect, so the world gets one more
    // frame before its scene is checked.
    harness.Step();
    EXPECT_EQ(World().CurrentSceneName(), "LoginScene");
}

}  // namespace
