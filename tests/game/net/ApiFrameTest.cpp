// The request frame through every declared server client, over real HTTP to a scripted
// loopback server: outcomes and texts per client, the guard, redaction, auth styles, instance
// kinds, and release of abandoned requests.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/storage/Preferences.h"
#include "game/account/ForgotPasswordApi.h"
#include "game/account/LoginApiService.h"
#include "game/account/PremioGratisDiarioApi.h"
#include "game/account/RegisterApi.h"
#include "game/menu/PaypalApi.h"
#include "game/menu/PerfilApi.h"
#include "game/missions/InscreverMissaoApi.h"
#include "game/missions/MissaoEstadoApi.h"
#include "game/missions/PremioDetalheApi.h"
#include "game/missions/PremiosApiService.h"
#include "game/missions/TentativasGratisApi.h"
#include "game/net/ApiResultHolder.h"
#include "game/net/AuthGuard.h"
#include "game/net/GenericApiResponse.h"
#include "game/net/LogoutApiService.h"
#include "game/net/NetworkFailureText.h"
#include "game/play/CancelarMissaoApi.h"
#include "game/play/FinalizarMissaoApi.h"
#include "game/play/IniciarMissaoApi.h"
#include "game/play/PerguntasApiService.h"
#include "game/results/ResultadoDetalheApi.h"
#include "game/results/ResultadosApiService.h"
#include "game/session/SessionStore.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedServer.h"

using namespace agente;
using testsupport::GameHarness;
using testsupport::ScriptedServer;

namespace {

// One made-up route serves all clients in the frame tests, since what differs between them is
// their options and not the address.
constexpr const char* kPath = "/api/frame_test.php";
// Placed in the session, in URLs and in answers, then searched for in the log, so it must be a
// text that would not turn up there by chance.
constexpr const char* kSecret = "S3CR3T-TOKEN";

// A scene component that runs the caller's routines, as a scene controller does.
struct Caller : engine::Component {};

// What the frame table and the clients' own descriptions say about each client.
struct ClientRow {
    const char* name;
    // Wraps the client's static Request in one common signature, so that different client types
    // can sit in one table and be run by one loop.
    std::function<engine::Routine(engine::World&, ApiRequest, ApiDone<GenericApiResponse>)> request;
    // A function and not a copy of the options, so a test can read a client's live texts when it
    // needs them.
    const ApiClientOptions& (*options)();
    bool gated;            // ok false -> failure (otherwise the record's ok passes through)
    bool recordOnFailure;  // a refusal carries the record
    bool guard;
    // Whether the token in the query is masked in the logged URL; `redactAnswer` says the same of
    // the logged body.
    bool redactUrl;
    bool redactAnswer;
    const char* emptyBody;  // message for an empty body ("" = parse failure text instead)
    // Start of the message for an answer that cannot be parsed; the game's own explanation follows
    // it.
    const char* parsePrefix;
    // Whether the message for an HTTP error ends with the status, as in " | HTTP=500".
    bool httpSuffix;
};

// Turns a client type into a row of run-time values. The name and options come from the type
// itself, while the flags and texts are the test's own expectation, given in the order of the
// fields of ClientRow. Five bools in a row are easy to swap without a compiler error.
template <class C>
ClientRow Row(bool gated, bool record, bool guard, bool rUrl, bool rAnswer, const char* empty,
              const char* prefix, bool suffix) {
    return {C::kName,
            [](engine::World& w, ApiRequest r, ApiDone<GenericApiResponse> d) {
                // C is a template parameter, so the `template` keyword is needed for the compiler
                // to read the `<` as template arguments.
                return C::template Request<GenericApiResponse>(w, std::move(r), std::move(d));
            },
            &C::Options,
            gated,
            record,
            guard,
            rUrl,
            rAnswer,
            empty,
            prefix,
            suffix};
}

const char* kStd = "Resposta inválida.";
const char* kJson = "Erro a interpretar JSON: ";

// The expected behaviour of each client in one place. For example, LoginApiService reads: gated,
// keeps the record on a refusal, no guard, both log lines redacted, standard texts, no status
// suffix. A change to a client's options needs the matching change here.
std::vector<ClientRow> AllClients() {
    return {
        Row<LoginApiService>(true, true, false, true, true, kStd, kJson, false),
        Row<LogoutApiService>(true, false, true, false, true, kStd, kJson, false),
        Row<RegisterApi>(false, true, false, false, false, kStd, kJson, false),
        Row<ForgotPasswordApi>(false, true, false, false, false, kStd, kJson, false),
        Row<PerfilApi>(true, false, true, false, true, kStd, kJson, false),
        Row<PaypalApi>(true, true, true, false, true, kStd, kJson, false),
        Row<PremiosApiService>(true, false, false, false, false,
                               "Resposta vazia da API de prémios.", kJson, false),
        Row<InscreverMissaoApi>(false, true, false, false, false, kStd, kJson, false),
        Row<MissaoEstadoApi>(true, true, true, true, true, kStd, kJson, false),
        Row<TentativasGratisApi>(false, true, false, false, false, "Resposta vazia.",
                                 "JSON inválido: ", false),
        Row<PremioDetalheApi>(true, false, false, false, false, kStd, kJson, false),
        Row<IniciarMissaoApi>(true, true, true, false, true, "", kJson, true),
        Row<PerguntasApiService>(true, false, false, false, true, kStd, kJson, false),
        Row<FinalizarMissaoApi>(true, true, true, false, true, "", kJson, true),
        Row<CancelarMissaoApi>(false, true, false, false, false, "Resposta vazia.",
                               "Erro JSON: ", true),
        Row<ResultadosApiService>(true, false, false, false, false, kStd, kJson, false),
        Row<ResultadoDetalheApi>(true, false, false, false, true, kStd, kJson, false),
    };
}

class ApiFrameTest : public ::testing::Test {
protected:
    // Both scenes are registered before use. "LoginScene" stays empty because the tests only need
    // to see that a forced logout arrives there. Each load of "Test" makes a fresh Caller.
    ApiFrameTest() : harness(server.BaseUrl()) {
        harness.World().RegisterScene(
            "Test", [](engine::World& w) { w.CreateObject("caller")->AddComponent<Caller>(); });
        harness.World().RegisterScene("LoginScene", [](engine::World&) {});
        harness.World().LoadSceneNow("Test");
        // Set after the scene is loaded; tests that end the session must store the token again
        // themselves.
        SessionStore(harness.Prefs()).SetAuthToken(kSecret);
    }
    // Looked up on each call and not kept, since the component goes with its scene and a kept
    // pointer would dangle after a scene change.
    Caller* caller() { return harness.World().FindObjectOfType<Caller>(); }

    // Runs one request of `row` against a scripted reply and waits for its callback or for the
    // forced logout.
    ApiResultHolder<GenericApiResponse> Run(const ClientRow& row, ScriptedServer::Reply reply) {
        // Queued for one request only, so each run gets its own reply and leaves nothing behind
        // for the next.
        server.Once("POST", kPath, reply);
        ApiResultHolder<GenericApiResponse> holder;
        // The token goes into the query on purpose, to give the URL log line something to redact.
        // The "] URL -> " and "] Resposta -> " marks are what the redaction test searches for.
        auto request = ApiRequest::Post(server.Url(kPath))
                           .Query("auth_token", kSecret)
                           .LogUrl(std::string("[") + row.name + "] URL -> ")
                           .LogAnswer(std::string("[") + row.name + "] Resposta -> ");
        caller()->StartRoutine(row.request(harness.World(), std::move(request), holder.Callback()));
        // A guarded client that loses its session moves to LoginScene without calling back, so the
        // wait has two ways to end. The caller tells them apart by `finished` in the returned
        // holder.
        EXPECT_TRUE(harness.RunUntil([&] {
            return holder.finished || harness.World().CurrentSceneName() == "LoginScene";
        })) << row.name;
        return holder;
    }

    ScriptedServer server;
    GameHarness harness;
};

// Sends the text as it is, without checking that it is JSON; the tests also use it for HTML pages,
// blanks and cut answers.
ScriptedServer::Reply Json(std::string body, int status = 200) {
    ScriptedServer::Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

TEST_F(ApiFrameTest, EveryClientReportsTheFrameOutcomesWithItsOwnTexts) {
    for (const ClientRow& row : AllClients()) {
        SCOPED_TRACE(row.name);
        // Empty body.
        auto empty = Run(row, Json(""));
        EXPECT_FALSE(empty.ok);
        EXPECT_FALSE(empty.answer.has_value());
        // An empty `emptyBody` means the client has no text of its own for this case, as with
        // IniciarMissaoApi. The check then asks only that the message begins with the parse
        // prefix, which `rfind(prefix, 0) == 0` tests.
        if (*row.emptyBody)
            EXPECT_EQ(empty.message, row.emptyBody);
        else
            EXPECT_EQ(empty.message.rfind(row.parsePrefix, 0), 0u) << empty.message;

        // An HTML page with status 200 is a parse failure.
        auto html = Run(row, Json("<html><body>Erro</body></html>"));
        EXPECT_FALSE(html.ok);
        EXPECT_FALSE(html.answer.has_value());
        EXPECT_EQ(html.message,
                  std::string(row.parsePrefix) + "a resposta do servidor não é válida.");

        // A JSON answer with status 500 is not read.
        auto http500 = Run(row, Json(R"({"ok":true,"msg":"lido"})", 500));
        EXPECT_FALSE(http500.ok);
        EXPECT_FALSE(http500.answer.has_value());
        // Clients with the suffix add the status to the common text, so for CancelarMissaoApi the
        // message ends in "Tente mais tarde. | HTTP=500".
        std::string expected500 = "O servidor do jogo recusou o pedido. Tente mais tarde.";
        if (row.httpSuffix) expected500 += " | HTTP=500";
        EXPECT_EQ(http500.message, expected500);

        // Without `ok` the answer counts as refused.
        auto noOk = Run(row, Json(R"({"msg":"sem ok"})"));
        EXPECT_FALSE(noOk.ok);
        EXPECT_EQ(noOk.message, "sem ok");
        EXPECT_EQ(noOk.answer.has_value(), row.recordOnFailure);

        // A plain refusal.
        auto refused = Run(row, Json(R"({"ok":false,"msg":"Sem tokens."})"));
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.message, "Sem tokens.");
        // The message reaches the caller either way; `recordOnFailure` decides only whether the
        // parsed record comes with it.
        EXPECT_EQ(refused.answer.has_value(), row.recordOnFailure);

        // Success.
        auto success = Run(row, Json(R"({"ok":true,"msg":"Feito."})"));
        EXPECT_TRUE(success.ok);
        EXPECT_TRUE(success.answer.has_value());
        EXPECT_EQ(success.message, "Feito.");
        // None of the answers above may count as a lost session, so the scene is unchanged for
        // each client.
        EXPECT_EQ(harness.World().CurrentSceneName(), "Test");
    }
}

// Each failure class reaches the player as one Portuguese text of the game's own; what the
// transport or the parser said goes to the log only.
TEST_F(ApiFrameTest, FailureClassesReachThePlayerInPortugueseAndTheirDetailTheLog) {
    // The server is destroyed at the end of the block, which leaves the URL of a port where
    // nothing listens any more.
    std::string closedUrl;
    {
        ScriptedServer gone;
        closedUrl = gone.Url(kPath);
    }
    struct Case {
        const char* name;
        // A function, so that each request is built when its case runs.
        std::function<ApiRequest()> request;
        std::optional<ScriptedServer::Reply> reply;  // none: the request never reaches a server
        const char* shown;
        const char* logged;  // part of the transport's or the parser's own description
    };
    // Three seconds of delay against a time-out of 0.3 in the case that uses it, so the time-out
    // wins by a wide margin.
    ScriptedServer::Reply slow = Json(R"({"ok":true,"msg":"tarde"})");
    slow.delaySeconds = 3;
    const Case cases[] = {
        {"no connection", [&] { return ApiRequest::Post(closedUrl); }, std::nullopt,
         "Não foi possível contactar o servidor do jogo. Pode estar parado; tente novamente "
         "daqui a pouco.",
         "Failed to connect"},
        {"time-out", [&] { return ApiRequest::Post(server.Url(kPath)).Timeout(0.3); }, slow,
         "O servidor do jogo não respondeu a tempo. Tente novamente.", "timed out"},
        {"HTTP error", [&] { return ApiRequest::Post(server.Url(kPath)); },
         Json("<html>Internal</html>", 500),
         "O servidor do jogo recusou o pedido. Tente mais tarde.",
         "HTTP/1.1 500 Internal Server Error"},
        {"unreadable answer", [&] { return ApiRequest::Post(server.Url(kPath)); },
         Json("<html>Manutenção</html>"),
         "Erro a interpretar JSON: a resposta do servidor não é válida.", "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case so that the detail found below belongs to this failure.
        harness.Logs().Clear();
        if (c.reply) server.Once("POST", kPath, *c.reply);
        ApiResultHolder<GenericApiResponse> holder;
        // RegisterApi adds no status to its messages and has no guard, so the shared texts can be
        // compared whole.
        caller()->StartRoutine(RegisterApi::Request<GenericApiResponse>(
            harness.World(), c.request(), holder.Callback()));
        ASSERT_TRUE(harness.RunUntil([&] { return holder.finished; }));
        EXPECT_FALSE(holder.ok);
        // Comparing the whole message also shows that none of the transport's or the parser's
        // wording is mixed into it.
        EXPECT_EQ(holder.message, c.shown);
        EXPECT_TRUE(harness.Logs().Contains(c.logged));
    }
}

TEST_F(ApiFrameTest, TheGuardEndsTheSessionOnlyForGuardedClients) {
    for (const ClientRow& row : AllClients()) {
        SCOPED_TRACE(row.name);
        // A guarded row wipes both values, so each row begins by putting them back.
        SessionStore(harness.Prefs()).SetAuthToken(kSecret);
        harness.Prefs().SetInt("id_usuario", 7);
        // The phrase is in capitals and inside a longer sentence, so the guard has to recognise it
        // there and not just as an exact message.
        auto result = Run(row, Json(R"({"ok":false,"msg":"Erro: TOKEN INVÁLIDO ou em falta"})"));
        auto& prefs = harness.Prefs();
        if (row.guard) {
            // Run came back because the scene changed. A callback here would hand the caller a
            // refusal for a session that has already been ended.
            EXPECT_FALSE(result.finished) << "the callback must not run";
            harness.Step();
            EXPECT_EQ(harness.World().CurrentSceneName(), "LoginScene");
            EXPECT_EQ(prefs.GetString("login_pending_error_msg"),
                      "A sua sessão expirou. Faça login novamente.");
            // Ending the session removes the player's id together with the token.
            EXPECT_FALSE(prefs.HasKey("id_usuario"));
            EXPECT_FALSE(prefs.HasKey("auth_token"));
            // Back to a scene with a Caller for the next row, since the old one went with its
            // scene.
            harness.World().LoadSceneNow("Test");
            // A message left over here would let the next guarded row pass without having written
            // its own.
            prefs.DeleteKey("login_pending_error_msg");
        } else {
            EXPECT_TRUE(result.finished);
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.message, "Erro: TOKEN INVÁLIDO ou em falta");
            EXPECT_EQ(prefs.GetInt("id_usuario"), 7);
        }
    }
}

// A world that was given no session guard (no boot objects placed it) cannot end a session: the
// refusal then reaches the caller as any other refusal would, and the log says why.
TEST_F(ApiFrameTest, WithoutAGuardInItsWorldALostSessionIsAPlainRefusal) {
    // The harness places a guard by default, so it has to be destroyed to get a world without one.
    AuthGuard* guard = AuthGuard::In(harness.World());
    ASSERT_NE(guard, nullptr) << "the harness places the game's guard";
    harness.World().Destroy(&guard->GetGameObject());
    harness.Prefs().SetInt("id_usuario", 7);
    // PerfilApi is a guarded client, so the plain refusal below comes from the guard's absence and
    // not from the client's options.
    const ClientRow guarded = Row<PerfilApi>(true, false, true, false, true, kStd, kJson, false);
    auto result = Run(guarded, Json(R"({"ok":false,"msg":"Sessão inválida."})"));
    EXPECT_TRUE(result.finished);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Sessão inválida.");
    // One more frame, so that a scene change queued by the refusal would show in the next check.
    harness.Step();
    EXPECT_EQ(harness.World().CurrentSceneName(), "Test");
    EXPECT_EQ(harness.Prefs().GetInt("id_usuario"), 7) << "the session stays";
    EXPECT_TRUE(harness.Logs().Contains("nenhuma guarda de sessão"));
}

TEST_F(ApiFrameTest, SecretsReachTheLogOnlyWhereTheClientDoesNotRedact) {
    for (const ClientRow& row : AllClients()) {
        SCOPED_TRACE(row.name);
        harness.Logs().Clear();
        // The token is now in both places that are logged: Run puts it in the query and this body
        // carries it in the answer.
        Run(row, Json(std::string(R"({"ok":true,"msg":"","auth_token":")") + kSecret + "\"}"));
        std::string urlLine, answerLine;
        for (auto& l : harness.Logs().Lines()) {
            if (l.text.find("] URL -> ") != std::string::npos) urlLine = l.text;
            if (l.text.find("] Resposta -> ") != std::string::npos) answerLine = l.text;
        }
        // Searching an empty string finds no secret, so without these two checks a redacting
        // client that logged nothing would pass.
        ASSERT_FALSE(urlLine.empty());
        ASSERT_FALSE(answerLine.empty());
        // The comparison works both ways: a redacting client must not show the token, and one that
        // does not redact must show it in full. A change in either direction fails the test.
        EXPECT_EQ(urlLine.find(kSecret) == std::string::npos, row.redactUrl) << urlLine;
        EXPECT_EQ(answerLine.find(kSecret) == std::string::npos, row.redactAnswer) << answerLine;
        // Only the value is replaced; the key stays readable, so the log still shows that a token
        // was sent.
        if (row.redactUrl) {
            EXPECT_NE(urlLine.find("auth_token=[REDACTED]"), std::string::npos);
        }
        if (row.redactAnswer) {
            EXPECT_NE(answerLine.find(R"("auth_token":"[REDACTED]")"), std::string::npos);
        }
    }
}

// The account routes answer with the session token or with what the player typed; a body cut
// short inside a secret, or a key spelt with escapes, must not reach the log at all.
TEST_F(ApiFrameTest, TheAccountRoutesLogTheirAnswersByLengthOnly) {
    // These calls are members of the clients, unlike the static Request used elsewhere, so each
    // client needs a placed component.
    auto& world = harness.World();
    auto* login = world.CreateObject("login")->AddComponent<LoginApiService>();
    auto* registo = world.CreateObject("registo")->AddComponent<RegisterApi>();
    auto* recuperar = world.CreateObject("recuperar")->AddComponent<ForgotPasswordApi>();
    auto* perfil = world.CreateObject("perfil")->AddComponent<PerfilApi>();
    struct Case {
        const char* path;
        const char* prefix;
        // The clients' callbacks differ in their parameters. Each case wraps its own so that it
        // just calls `done`, and the loop needs only one signature.
        std::function<engine::Routine(std::function<void()>)> call;
    };
    const Case cases[] = {
        {"/api/login.php", "Resposta login.php -> ",
         [&](auto done) {
             return login->Login("a@b.pt", "pw", [done](bool, auto, auto&) { done(); });
         }},
        {"/api/register.php", "[RegisterApi] Resposta register.php -> ",
         [&](auto done) {
             return registo->Register("n", "k", "a@b.pt", "pw", "", "", "", "", "", "", "",
                                      [done](bool, auto, auto&) { done(); });
         }},
        {"/api/forgot_password_request.php", "[ForgotPasswordApi] Resposta -> ",
         [&](auto done) {
             return recuperar->EnviarPedido("a@b.pt", [done](bool, auto, auto&) { done(); });
         }},
        {"/api/update_password.php", "[PerfilApi] Resposta update_password -> ",
         [&](auto done) {
             return perfil->UpdatePassword("atual", "pw", [done](bool, auto&) { done(); });
         }},
    };
    // In order: a whole answer, one that stops before the closing quote of the token, and one
    // whose key is written with the escape for the underscore. The raw string keeps that escape as
    // six characters, so a search for the key's plain spelling would not find it.
    const std::string bodies[] = {
        std::string(R"({"ok":true,"msg":"","auth_token":")") + kSecret + "\"}",
        std::string(R"({"ok":true,"msg":"","auth_token":")") + kSecret,
        std::string(R"({"ok":true,"msg":"","auth\u005ftoken":")") + kSecret + "\"}",
    };
    for (const Case& c : cases) {
        for (const std::string& body : bodies) {
            SCOPED_TRACE(std::string(c.path) + " " + body);
            harness.Logs().Clear();
            server.Once("POST", c.path, Json(body));
            // Set whether the call succeeds or fails. The cut body is not valid JSON, and its
            // outcome does not matter here, only what was logged.
            bool finished = false;
            caller()->StartRoutine(c.call([&] { finished = true; }));
            ASSERT_TRUE(harness.RunUntil([&] { return finished; }));
            // The length counts the body as sent. The three bodies have 48, 46 and 53 bytes: the
            // second lacks the closing quote and brace, and the third spends six characters on the
            // underscore.
            EXPECT_TRUE(harness.Logs().Contains(c.prefix + std::to_string(body.size()) + " bytes"));
            EXPECT_FALSE(harness.Logs().Contains(kSecret));
        }
    }
}

TEST_F(ApiFrameTest, AuthStylesAndFieldOrder) {
    struct Case {
        std::string token;
        AuthStyle style;
        // An empty optional means that the header is not sent at all, which is different from one
        // sent empty; `formToken` follows the same rule.
        std::optional<std::string> header;
        std::optional<std::string> formToken;
    };
    // The two styles treat a session without a token differently. A blank token leaves the
    // Authorization header out, while the form field is still sent with an empty value. With
    // AuthStyle::None the stored token appears in neither place.
    const Case cases[] = {
        {kSecret, AuthStyle::BearerHeader, std::string("Bearer ") + kSecret, std::nullopt},
        {"   ", AuthStyle::BearerHeader, std::nullopt, std::nullopt},
        {kSecret, AuthStyle::FormField, std::nullopt, kSecret},
        {"", AuthStyle::FormField, std::nullopt, ""},
        {kSecret, AuthStyle::None, std::nullopt, std::nullopt},
    };
    server.On("POST", kPath, Json(R"({"ok":true,"msg":""})"));
    for (const Case& c : cases) {
        SessionStore(harness.Prefs()).SetAuthToken(c.token);
        ApiStatusHolder holder;
        auto request = ApiRequest::Post(server.Url(kPath))
                           .Auth(c.style)
                           .Field("id_premio", "9")
                           .Field("motivo", "a b&c=d");
        caller()->StartRoutine(PerfilApi::RequestStatus<GenericApiResponse>(
            harness.World(), std::move(request), holder.Callback()));
        ASSERT_TRUE(harness.RunUntil([&] { return holder.finished; }));
        // The server keeps the requests of all cases, so the last one belongs to this case.
        auto sent = server.Requests().back();
        EXPECT_EQ(sent.Header("Authorization"), c.header);
        EXPECT_EQ(sent.FormField("auth_token"), c.formToken);
        // The other fields are gathered without the token so that their order can be compared
        // alike for each style.
        ScriptedServer::Fields rest;
        for (auto& f : sent.form)
            if (f.first != "auth_token") rest.push_back(f);
        // The space, `&` and `=` in the second value must be escaped on the way out; otherwise "a
        // b&c=d" would arrive as two fields.
        EXPECT_EQ(rest, (ScriptedServer::Fields{{"id_premio", "9"}, {"motivo", "a b&c=d"}}));
        if (c.formToken) {
            // The token comes first in the form although the case adds its own fields after
            // choosing the style.
            EXPECT_EQ(sent.form.front().first, "auth_token");
        }
    }
}

TEST_F(ApiFrameTest, LeavingTheSceneAbandonsTheRequestWithoutACallback) {
    ScriptedServer::Reply held = Json(R"({"ok":true,"msg":""})");
    // The server sits on the answer, so the request is certain to be open when the scene is left.
    held.hold = true;
    server.On("GET", kPath, held);
    bool called = false;
    caller()->StartRoutine(PremioDetalheApi::Request<GenericApiResponse>(
        harness.World(), ApiRequest::Get(server.Url(kPath)),
        [&](bool, auto, const std::string&) { called = true; }));
    // Waits until the request has reached the server; leaving earlier would test a request that
    // had not been sent.
    ASSERT_TRUE(harness.RunUntil([&] { return server.HeldCount() == 1; }));
    EXPECT_EQ(harness.Services().http.ActiveTransfers(), 1);
    // LoadScene takes effect in the Step that follows. Destroying the Caller with its scene ends
    // the routine, and the transfer count must drop to 0 in that same step.
    harness.World().LoadScene("LoginScene");
    harness.Step();
    EXPECT_EQ(harness.Services().http.ActiveTransfers(), 0);
    server.ReleaseHeld();
    // Gives the released answer some frames in which a callback could still arrive wrongly.
    harness.RunFrames(10);
    EXPECT_FALSE(called);
}

TEST_F(ApiFrameTest, RawClientPassesTheBodyUnreadAndTheErrorText) {
    // The two one-time replies are used in the order they were added, which must match the order
    // of the expected pairs below.
    server.Once("GET", kPath, Json(R"({"ok":false,"msg":"recusado"})"));
    server.Once("GET", kPath, Json("falhou", 500));
    // The raw request judges the HTTP status alone. A body with `"ok":false` and status 200 counts
    // as a success and comes back word for word, while status 500 gives the common text and drops
    // the body "falhou".
    for (auto [expectOk, expectText] :
         {std::pair{true, std::string(R"({"ok":false,"msg":"recusado"})")},
          std::pair{false,
                    std::string("O servidor do jogo recusou o pedido. Tente mais tarde.")}}) {
        ApiStatusHolder holder;
        caller()->StartRoutine(PremioGratisDiarioApi::RequestRaw(
            harness.World(), ApiRequest::Get(server.Url(kPath)), holder.Callback()));
        ASSERT_TRUE(harness.RunUntil([&] { return holder.finished; }));
        EXPECT_EQ(holder.ok, expectOk);
        EXPECT_EQ(holder.message, expectText);
    }
}

// --- single shared instances

TEST_F(ApiFrameTest, APlacedCopyInALaterSceneDestroysItselfAndTheFirstStays) {
    auto& world = harness.World();
    world.RegisterScene("WithClient", [](engine::World& w) {
        w.CreateObject("RegisterApi")->AddComponent<RegisterApi>();
    });
    world.LoadSceneNow("WithClient");
    // The first copy becomes the shared instance and outlives the scene that made it, which the
    // second load puts to the test.
    RegisterApi* first = RegisterApi::Instance(harness.World());
    ASSERT_NE(first, nullptr);
    world.LoadSceneNow("WithClient");
    EXPECT_EQ(RegisterApi::Instance(harness.World()), first);
    // The count shows that the second copy is really gone and not just passed over as the
    // instance.
    EXPECT_EQ(world.FindObjectsOfType<RegisterApi>().size(), 1u);
    world.Destroy(&first->GetGameObject());
    // Destroying the instance also clears the shared pointer, so a later caller gets null and not
    // a dangling address.
    EXPECT_EQ(RegisterApi::Instance(harness.World()), nullptr);
}

TEST_F(ApiFrameTest, ATopLevelOnlyClientUnderAParentLivesWithItsScene) {
    auto& world = harness.World();
    world.RegisterScene("Nested", [](engine::World& w) {
        auto* parent = w.CreateObject("Clients");
        // Placed under a parent, the client is not kept across scenes but is still the instance
        // for as long as its scene lasts.
        w.CreateObject("LoginApiService", parent)->AddComponent<LoginApiService>();
    });
    world.LoadSceneNow("Nested");
    // A handle turns false when its object is destroyed, so it can be tested after the reload,
    // where a raw pointer could not.
    engine::Handle<LoginApiService> nested(LoginApiService::Instance(harness.World()));
    ASSERT_TRUE(nested);
    world.LoadSceneNow("Nested");
    EXPECT_FALSE(nested) << "went with its scene";
    LoginApiService* next = LoginApiService::Instance(harness.World());
    ASSERT_NE(next, nullptr);
    // The new instance is the copy built by the second load, in its place under the new parent.
    EXPECT_EQ(next->GetGameObject().Parent()->Name(), "Clients");
    world.LoadSceneNow("Test");
    EXPECT_EQ(LoginApiService::Instance(harness.World()), nullptr);
}

TEST_F(ApiFrameTest, OnDemandClientsAreFoundOrMade) {
    auto& world = harness.World();
    // Placed but hidden: never woken, so not yet the instance.
    world.RegisterScene("Hidden", [](engine::World& w) {
        auto* a = w.CreateObject("hiddenLogout");
        // The object is switched off before the component is added; the other way round the
        // component would wake and register itself as the instance.
        a->SetActive(false);
        a->AddComponent<LogoutApiService>();
        auto* b = w.CreateObject("hiddenTentativas");
        b->SetActive(false);
        b->AddComponent<TentativasGratisApi>();
    });
    world.LoadSceneNow("Hidden");
    ASSERT_EQ(LogoutApiService::Instance(harness.World()), nullptr);
    // The search finds the placed one.
    LogoutApiService* logout = LogoutApiService::GetOrCreateInstance(harness.World());
    ASSERT_NE(logout, nullptr);
    EXPECT_EQ(logout->GetGameObject().Name(), "hiddenLogout");
    // Without the search a new holder is made and kept.
    TentativasGratisApi* tentativas = TentativasGratisApi::GetOrCreateInstance(harness.World());
    ASSERT_NE(tentativas, nullptr);
    EXPECT_EQ(tentativas->GetGameObject().Name(), "TentativasGratisApi");
    EXPECT_TRUE(tentativas->GetGameObject().KeptAcrossScenes());
    // Made once, with its log line; found again afterwards.
    harness.Logs().Clear();
    IniciarMissaoApi* iniciar = IniciarMissaoApi::GetOrCreateInstance(harness.World());
    ASSERT_NE(iniciar, nullptr);
    EXPECT_EQ(IniciarMissaoApi::GetOrCreateInstance(harness.World()), iniciar);
    EXPECT_TRUE(harness.Logs().Contains("[IniciarMissaoApi] Instância criada automaticamente."));
    // The scene change removes the objects of "Hidden"; the two holders made on demand must still
    // be the instances afterwards.
    world.LoadSceneNow("Test");
    EXPECT_EQ(IniciarMissaoApi::Instance(harness.World()), iniciar);
    EXPECT_EQ(TentativasGratisApi::Instance(harness.World()), tentativas);
}

}  // namespace

namespace {

// A loopback peer that misbehaves the same way on every connection: an answer cut short, a
// connection reset in the middle of the body, or a body that trickles a byte at a time for as
// long as the client stays.
class FaultyPeer {
public:
    // The constructor fixes one fault for the life of the peer, so a test needs one peer for each
    // kind.
    enum class Fault { CutShort, ResetMidBody, Trickle };

    explicit FaultyPeer(Fault fault) : fault_(fault) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The address was zeroed, so the port is 0 and the system picks a free one. `getsockname`
        // then reads back which port it was, for use in Url.
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 4);
        socklen_t size = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &size);
        port_ = ntohs(addr.sin_port);
        // One thread accepts and serves in turn, so a new connection waits until the one before it
        // is finished.
        thread_ = std::thread([this] {
            for (;;) {
                int client = accept(listener_, nullptr, nullptr);
                // `accept` fails once the destructor has shut the listener down, and that is how
                // the thread ends.
                if (client < 0) return;
                Serve(client);
            }
        });
    }
    ~FaultyPeer() {
        // The order matters. The flag ends a running trickle, the shutdown wakes a thread blocked
        // in `accept`, and the join comes last so that the thread no longer uses the members when
        // they are destroyed. Destroying a thread that was not joined would end the program.
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + kPath; }

private:
    void Serve(int client) {
        // The request is read once and not looked at, since the answer depends on the fault alone.
        char request[8192];
        (void)!recv(client, request, sizeof request, 0);
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        if (fault_ == Fault::CutShort) {
            // Promises 100 bytes and sends 8 of them; the close at the end of Serve is what cuts
            // the answer short.
            std::string raw = head + "Content-Length: 100\r\n\r\n{\"ok\":tr";
            (void)!send(client, raw.data(), raw.size(), MSG_NOSIGNAL);
        } else if (fault_ == Fault::ResetMidBody) {
            // The body starts like a success and then breaks off after 4,018 of the 100,000
            // promised bytes, so a client that read partial answers would wrongly report `ok`.
            std::string raw = head + "Content-Length: 100000\r\n\r\n{\"ok\":true,\"msg\":\"";
            raw += std::string(4000, 'a');
            (void)!send(client, raw.data(), raw.size(), MSG_NOSIGNAL);
            linger hard{1, 0};  // closing with a zero linger sends a reset
            setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        } else {
            // The promised length is far out of reach: 600 single bytes at most are added to the
            // first one.
            std::string raw = head + "Content-Length: 100000\r\n\r\n{";
            if (send(client, raw.data(), raw.size(), MSG_NOSIGNAL) > 0) {
                // Up to 30 s of a byte every 50 ms, over as soon as the client hangs up.
                for (int i = 0; i < 600 && !stopping_; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    // Without MSG_NOSIGNAL, writing to a connection the client has closed would
                    // raise a signal that ends the whole test program. With it, `send` returns an
                    // error and the loop stops.
                    if (send(client, " ", 1, MSG_NOSIGNAL) <= 0) break;
                }
            }
        }
        // Closes the connection for all three faults; after the zero linger set above, this is the
        // call that sends the reset.
        close(client);
    }

    Fault fault_;
    int listener_ = -1;
    int port_ = 0;
    // Written by the thread that destroys the peer and read by the serving thread, hence atomic.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// Every client of the frame, against the faults a hostile or broken peer can produce, ends in
// that client's message for the failure: no crash, no hang, nothing read from a broken answer.
TEST_F(ApiFrameTest, EveryClientEndsEachPeerFaultInItsOwnMessage) {
    FaultyPeer cutShort(FaultyPeer::Fault::CutShort);
    FaultyPeer reset(FaultyPeer::Fault::ResetMidBody);
    // The bytes keep coming every 50 ms, so a limit on silence alone would not end this request.
    // The time-out of 0.5 in its case has to cover the whole transfer.
    FaultyPeer trickle(FaultyPeer::Fault::Trickle);
    std::string closedUrl;
    {
        ScriptedServer gone;
        closedUrl = gone.Url(kPath);
    }
    const std::string unreadable = "a resposta do servidor não é válida.";
    // `100u << 20` is 104,857,600 bytes, about three times the cap. They are all blanks, yet the
    // expected text is the transport's, so the transfer must fail before the body is treated as
    // empty or unreadable JSON.
    ScriptedServer::Reply huge = Json(std::string(100u << 20, ' '));  // past the 32 MiB cap
    // Chooses the check in the switch below: a shared transport text, the client's parse text, or
    // its text for an answer without a record.
    enum class Shown { Transport, Parse, Empty };
    struct Case {
        const char* name;
        std::function<ApiRequest()> request;
        std::optional<ScriptedServer::Reply> reply;  // for the scripted server
        Shown shown;
        // Left empty for the Parse and Empty cases, whose expected text comes from the client's
        // row.
        std::string_view text;  // the transport text (a prefix: some clients add the status)
    };
    auto scripted = [&] { return ApiRequest::Post(server.Url(kPath)); };
    // Each case runs for each client. The host under `.invalid` uses a name reserved so that it
    // does not resolve, and it shows the same text as a refused connection. The last four cases
    // are complete answers with status 200, so what fails there is the reading and not the
    // transport.
    const Case cases[] = {
        {"refused connection", [&] { return ApiRequest::Post(closedUrl); }, std::nullopt,
         Shown::Transport, NetworkFailureText::kSemLigacao},
        {"unknown host",
         [] { return ApiRequest::Post("https://servidor.invalid/api/x.php").Timeout(10); },
         std::nullopt, Shown::Transport, NetworkFailureText::kSemLigacao},
        {"answer cut short", [&] { return ApiRequest::Post(cutShort.Url()); }, std::nullopt,
         Shown::Transport, NetworkFailureText::kRespostaIlegivel},
        {"reset mid-body", [&] { return ApiRequest::Post(reset.Url()); }, std::nullopt,
         Shown::Transport, NetworkFailureText::kRespostaIlegivel},
        {"slow trickle", [&] { return ApiRequest::Post(trickle.Url()).Timeout(0.5); }, std::nullopt,
         Shown::Transport, NetworkFailureText::kSemResposta},
        {"100 MB body", scripted, huge, Shown::Transport, NetworkFailureText::kRespostaIlegivel},
        {"JSON cut short", scripted, Json(R"({"ok":true,"msg":"me)"), Shown::Parse, {}},
        {"wrong field types", scripted, Json(R"({"ok":"sim","msg":7})"), Shown::Parse, {}},
        {"an array, not an object", scripted, Json(R"([{"ok":true}])"), Shown::Parse, {}},
        {"null, not an object", scripted, Json("null"), Shown::Empty, {}},
    };
    for (const ClientRow& row : AllClients()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(row.name) + ": " + c.name);
            if (c.reply) server.Once("POST", kPath, *c.reply);
            ApiResultHolder<GenericApiResponse> holder;
            caller()->StartRoutine(row.request(harness.World(), c.request(), holder.Callback()));
            // The limit of 20 is above the longest time-out set in the cases, 10 for the unknown
            // host, so a request that ends by its own time-out is not mistaken for a hang.
            ASSERT_TRUE(harness.RunUntil([&] { return holder.finished; }, 20));
            EXPECT_FALSE(holder.ok);
            // This holds even for clients that pass the record on with a refusal: a broken answer
            // has no record to pass on.
            EXPECT_FALSE(holder.answer.has_value());
            switch (c.shown) {
                case Shown::Transport:
                    // Tests the beginning only, because clients such as IniciarMissaoApi add the
                    // status after the common text.
                    EXPECT_EQ(holder.message.rfind(c.text, 0), 0u) << holder.message;
                    break;
                case Shown::Parse:
                    // Here the whole message is compared: the client's prefix and the shared
                    // explanation, as in "Erro JSON: a resposta do servidor não é válida." for
                    // CancelarMissaoApi.
                    EXPECT_EQ(holder.message, row.parsePrefix + unreadable);
                    break;
                case Shown::Empty: {
                    // A lone null is no record: the client's text for an absent record, else
                    // its text for an empty body.
                    const std::string& absent = row.options().texts.absentRecord;
                    // The order is the rule being tested: the text for an absent record wins, then
                    // the one for an empty body, and a client with neither reports a parse
                    // failure.
                    if (!absent.empty())
                        EXPECT_EQ(holder.message, absent);
                    else if (*row.emptyBody)
                        EXPECT_EQ(holder.message, row.emptyBody);
                    else
                        EXPECT_EQ(holder.message.rfind(row.parsePrefix, 0), 0u) << holder.message;
                    break;
                }
            }
            // A fault of the peer must not be taken for a lost session, not even by the guarded
            // clients.
            EXPECT_EQ(harness.World().CurrentSceneName(), "Test");
        }
    }
    // Checked once after all clients and cases: a transfer that had failed or timed out but was
    // not released would still be counted here.
    EXPECT_EQ(harness.Services().http.ActiveTransfers(), 0);
}

}  // namespace
