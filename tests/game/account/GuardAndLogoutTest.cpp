// The session guard's phrases, and the logout call as the server receives it: an empty form,
// the token only as a bearer header, log lines that say whether a token went but never show it,
// and a refusal that means a lost session ending the session through the guard.
#include <gtest/gtest.h>

#include "engine/storage/Preferences.h"
#include "game/account/AuthSessionGuard.h"
#include "game/net/ApiResultHolder.h"
#include "game/net/BackendRequest.h"
#include "game/net/LogoutApiService.h"
#include "game/session/ProtectedPreference.h"
#include "game/session/SessionStore.h"
#include "tests/game/account/SessionTestSupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedServer.h"

using namespace agente;
using sessiontest::Json;
using testsupport::GameHarness;
using testsupport::ScriptedServer;

namespace {

// Checks how a lost session is recognised and what the logout call sends, logs and reports. The
// first test feeds messages straight to the phrase matcher. The others run the call as a routine
// inside a small test scene, against a scripted server. An ordinary answer comes back through the
// callback, while a refusal whose message names a lost session goes to the guard, which clears the
// session and opens the login scene instead.
constexpr const char* kLogoutPath = "/api/logout.php";
constexpr const char* kToken = "tok-logout-8d0b1e55";

TEST(GuardPhrases, IsAuthErrorFindsEachPhraseInAnyCaseAndPosition) {
    // Phrases match with or without accents, in any case and anywhere in the message. Single words
    // are not enough: a message may mention a token or a game session and still say nothing about
    // being signed in.
    struct Case {
        const char* msg;
        bool auth;
    };
    const Case cases[] = {
        {"Sessão inválida.", true},
        {"SESSÃO INVÁLIDA", true},
        {"Erro: sEsSãO eXpIrAdA, volte a entrar", true},
        {"sessao invalida", true},
        {"A sessao expirada tem de ser renovada", true},
        {"TOKEN INVÁLIDO ou em falta", true},
        {"token invalido", true},
        {"Falta o parâmetro auth_token", true},
        {"AUTH_TOKEN", true},
        {"Utilizador NÃO AUTENTICADO.", true},
        {"nao autenticado", true},
        {"", false},
        {"   ", false},
        {"Sem tokens suficientes.", false},
        {"A sessão de jogo terminou.", false},
        {"token de sessão recusado", false},
        {"Email ou password incorretos.", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AuthSessionGuard::IsAuthErrorMsg(c.msg), c.auth) << c.msg;
}

class LogoutCallTest : public ::testing::Test {
protected:
    LogoutCallTest() : harness(server.BaseUrl()) {
        // Routines need an object in the world to run on, and this scene supplies nothing else.
        harness.World().RegisterScene("Test", [](engine::World& w) {
            w.CreateObject("host")->AddComponent<sessiontest::RoutineHost>();
        });
        harness.World().RegisterScene("LoginScene", [](engine::World&) {});
        harness.World().LoadSceneNow("Test");
    }

    // Runs one logout to its end and returns a copy of the result, whose finished flag tells
    // whether the callback ran. After a lost session the stub scene is open and has no routine
    // host, so a test can make no further call through this helper.
    ApiStatusHolder Logout() {
        ApiStatusHolder holder;
        auto* host = harness.World().FindObjectOfType<sessiontest::RoutineHost>();
        host->StartRoutine(
            LogoutApiService::GetOrCreateInstance(harness.World())->Logout(holder.Callback()));
        // Either ending is accepted, since waiting for the callback alone would time out when the
        // guard takes over. The check is non-fatal because a fatal one cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(harness.RunUntil(
            [&] { return holder.finished || harness.World().CurrentSceneName() == "LoginScene"; }));
        return holder;
    }

    ScriptedServer server;
    GameHarness harness;
};

TEST_F(LogoutCallTest, SendsAnEmptyFormAndLogsOnlyWhetherATokenWent) {
    // The empty token goes second, so it also shows that storing an empty text replaces the token
    // of the first round.
    for (const char* token : {kToken, ""}) {
        SCOPED_TRACE(*token ? "with a token" : "without a token");
        SessionStore(harness.Prefs()).SetAuthToken(token);
        // The answer repeats the token on purpose: that puts it in the logged body, where it has
        // to be masked.
        server.Once("POST", kLogoutPath,
                    Json(std::string(R"({"ok":true,"msg":"Sessão terminada.","auth_token":")") +
                         kToken + R"(","id_sessao":3,"id_usuario":7})"));
        // Without this, the lines of the first round could satisfy the checks of the second, or
        // fail them.
        harness.Logs().Clear();
        ApiStatusHolder result = Logout();
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.message, "Sessão terminada.");
        // The server keeps the requests of both rounds, so the last one belongs to this round.
        auto sent = server.RequestsTo(kLogoutPath).back();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_TRUE(sent.form.empty());
        // Without a token the header must be absent altogether, not sent with an empty value.
        EXPECT_EQ(sent.Header("Authorization").has_value(), *token != '\0');
        EXPECT_TRUE(harness.Logs().Contains("[LogoutApiService] URL logout.php -> " +
                                            server.Url(kLogoutPath)));
        EXPECT_TRUE(harness.Logs().Contains(std::string("[LogoutApiService] auth_token=") +
                                            (*token ? "[header enviado]" : "(vazio)")));
        EXPECT_TRUE(harness.Logs().Contains(
            R"([LogoutApiService] Resposta logout.php -> {"ok":true,"msg":"Sessão terminada.","auth_token":"[REDACTED]")"));
        // Searches everything logged in the round, so neither the request lines nor the answer may
        // show the token.
        EXPECT_FALSE(harness.Logs().Contains(kToken));
    }
}

TEST_F(LogoutCallTest, TheHeaderCarriesTheStoredToken) {
    SessionStore(harness.Prefs()).SetAuthToken(kToken);
    // The preference key holds only a marker: the frame must send the protected value.
    ASSERT_EQ(harness.Prefs().GetString("auth_token"), ProtectedPreference::kMarker);
    // Reading the token for a request must look behind the marker; sending the raw preference
    // would put the marker in the header.
    EXPECT_EQ(BackendRequest::StoredToken(harness.Prefs()), kToken);
    server.Once("POST", kLogoutPath, Json(R"({"ok":true,"msg":""})"));
    Logout();
    EXPECT_EQ(server.RequestsTo(kLogoutPath).back().Header("Authorization"),
              std::string("Bearer ") + kToken);
}

TEST_F(LogoutCallTest, RefusalsReachTheCallerUnlessTheSessionIsGone) {
    auto& prefs = harness.Prefs();
    SessionStore(harness.Prefs()).SetAuthToken(kToken);
    // Any stored value would do: it shows whether the guard has cleared the session.
    prefs.SetInt("id_usuario", 7);
    server.Once("POST", kLogoutPath, Json(R"({"ok":false,"msg":"Tente mais tarde."})"));
    ApiStatusHolder refused = Logout();
    EXPECT_TRUE(refused.finished);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "Tente mais tarde.");
    EXPECT_EQ(prefs.GetInt("id_usuario"), 7) << "only the guard changes the session";

    // Same shape as the refusal above, and only the message differs: the phrase in it is what
    // hands the call to the guard.
    server.Once("POST", kLogoutPath, Json(R"({"ok":false,"msg":"Sessão expirada."})"));
    ApiStatusHolder lost = Logout();
    EXPECT_FALSE(lost.finished) << "the guard takes over: no callback";
    harness.Step();
    EXPECT_EQ(harness.World().CurrentSceneName(), "LoginScene");
    // The guard leaves its own sentence in the preferences for the login screen, not the server's
    // words.
    EXPECT_EQ(prefs.GetString("login_pending_error_msg"),
              "A sua sessão expirou. Faça login novamente.");
    EXPECT_FALSE(prefs.HasKey("id_usuario"));
    // The token must be gone as well as the user id, or the next request would still carry it.
    EXPECT_EQ(SessionStore(harness.Prefs()).AuthToken(), "");
}

}  // namespace
