// The login scene: the form set up from remember-me and the waiting messages, the button's
// checks in order, what is sent (trimmed email, password as typed), the failure texts, a second
// press while an attempt runs, and the session and remember-me choice stored on success.
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/storage/CredentialStore.h"
#include "game/session/ProtectedPreference.h"
#include "game/session/SessionStore.h"
#include "tests/game/account/LoginTestSupport.h"

using namespace agente;
using logintest::kLoginPath;
using logintest::kToken;
using logintest::LoginAnswer;
using sessiontest::Json;
using testsupport::ScriptedServer;

namespace {

// Feedback colours as the tests find them: red goes with refusals and errors, green with
// information and the running attempt, white with an empty feedback line.
constexpr engine::Color kRed{1, 0, 0};
constexpr engine::Color kGreen{0, 1, 0};
constexpr engine::Color kWhite{1, 1, 1};

class LoginManagerTest : public logintest::LoginFixture {};

TEST_F(LoginManagerTest, FirstRunTurnsRememberMeOn) {
    Open();
    // The default of -1 tells a key that was never written from a stored 0, so the check proves
    // that opening the scene wrote the choice and did not merely assume it.
    EXPECT_EQ(harness.Prefs().GetInt("rememberMe", -1), 1);
    EXPECT_TRUE(Remember()->IsOn());
    EXPECT_TRUE(harness.Logs().Contains("rememberMe guardado = 1"));
    EXPECT_TRUE(harness.Logs().Contains("toggleRememberMe.isOn final = True"));
}

// The default is a setting of the scene: a builder that sets it has its value on the first run.
TEST_F(LoginManagerTest, TheSceneSetsTheFirstRunsRememberMe) {
    for (bool byDefault : {false, true}) {
        SCOPED_TRACE(byDefault);
        // Each pass has to be a first run. Without this the 0 stored by the first pass would still
        // be there in the second, and the default of true would have nothing to decide.
        harness.Prefs().DeleteKey("rememberMe");
        // The setting is changed inside the builder, once the manager exists but before the
        // builder hands the scene over, so the value is in place when the form is set up.
        harness.World().RegisterScene("LoginScene", [byDefault](engine::World& w) {
            agente::BuildLoginScene(w);
            w.FindObjectOfType<agente::LoginManager>()->rememberMeLigadoPorDefeito = byDefault;
        });
        Open();
        EXPECT_EQ(harness.Prefs().GetInt("rememberMe", -1), byDefault ? 1 : 0);
        EXPECT_EQ(Remember()->IsOn(), byDefault);
    }
}

TEST_F(LoginManagerTest, RememberedCredentialsFillTheFormOnlyWithRememberMeOn) {
    auto& prefs = harness.Prefs();
    for (int remember : {1, 0}) {
        SCOPED_TRACE(remember);
        prefs.SetInt("rememberMe", remember);
        prefs.SetString("saved_email", "ana@orbital.pt");
        // A password remembered in the clear by an earlier installation.
        prefs.SetString("saved_password", "antiga 123");
        // Saved before opening, so the remembered values are already in the store when the form is
        // filled, as after an earlier run.
        EXPECT_TRUE(prefs.Save().ok);
        Open();
        EXPECT_EQ(Remember()->IsOn(), remember == 1);
        EXPECT_EQ(Email()->GetText(), remember ? "ana@orbital.pt" : "");
        EXPECT_EQ(Password()->GetText(), remember ? "antiga 123" : "");
        // The move does not depend on remember-me: with 0 the form stays empty, yet the plain key
        // still goes and the password is found through SessionStore.
        EXPECT_FALSE(prefs.HasKey("saved_password")) << "moved out of the plain store";
        EXPECT_EQ(SessionStore(harness.Prefs()).SavedPassword(), "antiga 123");
        EXPECT_TRUE(harness.Logs().Contains(std::string("toggleRememberMe.isOn final = ") +
                                            (remember ? "True" : "False")));
        // Removed so that the second pass has to move the password itself; a copy left by the
        // first pass would satisfy its check on SavedPassword().
        SessionStore(harness.Prefs()).DeleteSavedPassword();
    }
}

TEST_F(LoginManagerTest, WaitingMessagesAreShownOnceTheInformationLast) {
    struct Case {
        const char* error;
        const char* info;
        const char* shown;
        engine::Color color;
    };
    // A null means the key is not written at all. The third row sets both keys and expects the
    // information in green, so it wins over the error. The last row holds only spaces, which
    // counts as no message: empty text in white.
    const Case cases[] = {
        {"A sua sessão expirou. Faça login novamente.", nullptr,
         "A sua sessão expirou. Faça login novamente.", kRed},
        {nullptr, "Password atualizada com sucesso. Faça login novamente.",
         "Password atualizada com sucesso. Faça login novamente.", kGreen},
        {"Erro antigo.", "Login efetuado. Sem internet para enviar o resultado pendente.",
         "Login efetuado. Sem internet para enviar o resultado pendente.", kGreen},
        {"   ", nullptr, "", kWhite},
    };
    auto& prefs = harness.Prefs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.error) prefs.SetString("login_pending_error_msg", c.error);
        if (c.info) prefs.SetString("login_success_msg", c.info);
        EXPECT_TRUE(prefs.Save().ok);
        Open();
        EXPECT_EQ(Feedback()->GetText(), c.shown);
        EXPECT_EQ(Feedback()->color, c.color);
        // Looks at the first character of the expected text, so the blank row skips these checks.
        // For the others both keys must be gone, even when only one message was shown: in the
        // third row a surviving "Erro antigo." would turn up at the next opening.
        if (*c.shown) {
            EXPECT_FALSE(prefs.HasKey("login_pending_error_msg"));
            EXPECT_FALSE(prefs.HasKey("login_success_msg"));
        }
        // Shown once: the next display of the scene starts clean.
        Open();
        EXPECT_EQ(Feedback()->GetText(), "");
        // What happens to the key in the blank row is not checked above, so the test removes it
        // itself and no row starts with a message it did not set.
        prefs.DeleteKey("login_pending_error_msg");
    }
}

TEST_F(LoginManagerTest, TheButtonChecksTheFormInOrderBeforeAnythingElse) {
    struct Case {
        const char* email;
        const char* password;
        const char* message;
    };
    // Rows with two faults fix the order. Spaces with no password give the missing email, so
    // spaces count as empty and the email comes first; "ana" with no password gives the invalid
    // email, so the format is checked before the password.
    const Case cases[] = {
        {"", "segredo", "O email é obrigatório."},
        {"   ", "", "O email é obrigatório."},
        {"ana", "", "Email inválido."},
        {"ana@orbital", "segredo", "Email inválido."},
        {"ana@@orbital.pt", "segredo", "Email inválido."},
        {"ana silva@orbital.pt", "segredo", "Email inválido."},
        {"ana@orbital.pt", "", "Necessita de introduzir a password."},
        {"ana@orbital.pt", " \t ", "Necessita de introduzir a password."},
    };
    Open();
    auto& prefs = harness.Prefs();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.email) + " / " + c.password);
        prefs.SetInt("id_usuario", 9);
        Submit(c.email, c.password);
        // RunAttempt() gives the name of the scene the attempt opened, and an empty string when it
        // ended on the login form.
        EXPECT_EQ(RunAttempt(), "");
        EXPECT_EQ(Feedback()->GetText(), c.message);
        EXPECT_EQ(Feedback()->color, kRed);
        EXPECT_EQ(prefs.GetInt("id_usuario"), 9) << "a form error leaves the session alone";
    }
    // Counted once after all the rows: not one of the form errors may have reached the server.
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(LoginManagerTest, SendsTheTrimmedEmailAndThePasswordAsTyped) {
    Open();
    Submit("  \tana@orbital.pt  ", "  a minha pass ");
    EXPECT_EQ(RunAttempt(), "MainMenuScene");
    auto sent = server.RequestsTo(kLoginPath).at(0);
    // The whole field list is compared, so an extra field or another order fails as well. The tab
    // and spaces around the email are gone, while the password keeps its two leading spaces and
    // one trailing one.
    EXPECT_EQ(sent.form, (ScriptedServer::Fields{{"email", "ana@orbital.pt"},
                                                 {"password", "  a minha pass "}}));
    EXPECT_FALSE(sent.Header("Authorization"));
    EXPECT_EQ(harness.Prefs().GetString("saved_email"), "ana@orbital.pt");
    EXPECT_EQ(SessionStore(harness.Prefs()).SavedPassword(), "  a minha pass ");
    // Searched without the outer spaces, so a log line with a trimmed password would be caught
    // too.
    EXPECT_FALSE(harness.Logs().Contains("a minha pass"));
}

TEST_F(LoginManagerTest, OfflineBeforeSendingClearsTheSessionAndKeepsTheFormUsable) {
    Open();
    auto& prefs = harness.Prefs();
    // A session left from before. Unlike a form error, which leaves it alone, an attempt that
    // passes the form checks and then finds no network must remove both the player and the token.
    prefs.SetInt("id_usuario", 9);
    SessionStore(harness.Prefs()).SetAuthToken("tok-antigo");
    harness.Services().reachability.SetOverride(false);
    Submit("ana@orbital.pt", "segredo");
    EXPECT_EQ(RunAttempt(), "");
    EXPECT_EQ(Feedback()->GetText(),
              "Sem ligação à internet. Ligue o dispositivo a uma rede e tente novamente.");
    EXPECT_EQ(Feedback()->color, kRed);
    EXPECT_FALSE(prefs.HasKey("id_usuario"));
    EXPECT_EQ(SessionStore(harness.Prefs()).AuthToken(), "");
    EXPECT_TRUE(LoginButton()->interactable);
    EXPECT_FALSE(Manager()->loginEmCurso);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(LoginManagerTest, FailuresShowTheirTextAndLeaveNoSession) {
    struct Case {
        const char* name;
        ScriptedServer::Reply reply;
        const char* shown;  // exact text, or the start of it when prefixOnly
        bool prefixOnly;
    };
    // The status 500 row carries a body that says ok, so the HTTP status has to outweigh the body.
    // The JSON row compares only the start, because the rest of the text comes from the parser.
    const Case cases[] = {
        {"refused", Json(R"({"ok":false,"msg":"Email ou password incorretos."})"),
         "Email ou password incorretos.", false},
        // A refusal is the server's own word, network words included: it answered.
        {"refused with a network word", Json(R"({"ok":false,"msg":"Network is unreachable"})"),
         "Network is unreachable", false},
        {"refused, blank", Json(R"({"ok":false,"msg":""})"), "", false},
        {"status 500", Json(R"({"ok":true})", 500),
         "O servidor do jogo recusou o pedido. Tente mais tarde.", false},
        {"not JSON", Json("<html>erro</html>"), "Erro a interpretar JSON: ", true},
        {"empty", Json(""), "Resposta inválida.", false},
    };
    Open();
    auto& prefs = harness.Prefs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Planted again for each row, since the attempt before it has already removed the key.
        prefs.SetInt("id_usuario", 9);
        server.Once("POST", kLoginPath, c.reply);
        Submit("ana@orbital.pt", "segredo");
        EXPECT_EQ(RunAttempt(), "");
        // rfind with position 0 can match only at the very start, so a result of 0 means "begins
        // with".
        if (c.prefixOnly)
            EXPECT_EQ(Feedback()->GetText().rfind(c.shown, 0), 0u) << Feedback()->GetText();
        else
            EXPECT_EQ(Feedback()->GetText(), c.shown);
        EXPECT_FALSE(prefs.HasKey("id_usuario"));
        EXPECT_TRUE(LoginButton()->interactable);
    }
    // A server that cannot be reached at all, with the network up: the server is blamed, not it.
    LoginApiService::Instance(harness.World())->loginUrl = "http://127.0.0.1:1/api/login.php";
    // Nothing is expected to listen on port 1 of the local machine, so the connection itself fails
    // and no reply is involved. It comes last because the changed address would also affect the
    // rows above.
    Submit("ana@orbital.pt", "segredo");
    EXPECT_EQ(RunAttempt(), "");
    EXPECT_EQ(Feedback()->GetText(),
              "Não foi possível contactar o servidor do jogo. Pode estar parado; tente novamente "
              "daqui a pouco.");
}

TEST_F(LoginManagerTest, WithoutTheLoginClientTheAttemptEndsAtOnce) {
    Open();
    // Destroyed after the scene has opened, so the form is complete and it is the attempt that
    // finds the client gone.
    harness.World().Destroy(&LoginApiService::Instance(harness.World())->GetGameObject());
    Submit("ana@orbital.pt", "segredo");
    EXPECT_EQ(RunAttempt(), "");
    EXPECT_EQ(Feedback()->GetText(), "Erro: LoginApiService não encontrado.");
    EXPECT_TRUE(LoginButton()->interactable);
}

TEST_F(LoginManagerTest, ASecondPressWhileTheAttemptRunsIsIgnored) {
    // The reply is held back until ReleaseHeld(), which keeps the attempt running for as long as
    // the checks need.
    server.Once("POST", kLoginPath, sessiontest::Held(LoginAnswer(5)));
    Open();
    Submit("ana@orbital.pt", "segredo");
    // Waits until the request has reached the server; the checks below mean nothing unless the
    // attempt is really under way, hence ASSERT.
    ASSERT_TRUE(harness.RunUntil([&] { return server.HeldCount() == 1; }));
    EXPECT_EQ(Feedback()->GetText(), "A validar login...");
    EXPECT_EQ(Feedback()->color, kGreen);
    EXPECT_FALSE(LoginButton()->interactable);
    EXPECT_FALSE(LoginButton()->Click()) << "a person cannot press it";
    Manager()->Login();  // nor can anything that reaches the operation itself
    // Gives a wrongly started second attempt a few frames to send its request, which the count at
    // the end would then show.
    harness.RunFrames(5);
    server.ReleaseHeld();
    EXPECT_EQ(RunAttempt(), "MainMenuScene");
    EXPECT_EQ(server.RequestsTo(kLoginPath).size(), 1u);
}

// A login server that never answers: the attempt ends at the request's time-out with its
// Portuguese text, and the form is usable again.
TEST_F(LoginManagerTest, ASilentServerEndsTheAttemptAtTheTimeOut) {
    // One second keeps the test short. It is set before the attempt, whose request must run under
    // it.
    ASSERT_TRUE(harness.Services().settings.Set("http_default_timeout_seconds", "1").ok);
    server.Once("POST", kLoginPath, sessiontest::Held(LoginAnswer(5)));
    Open();
    Submit("ana@orbital.pt", "segredo");
    EXPECT_EQ(RunAttempt(), "");
    EXPECT_EQ(Feedback()->GetText(), "O servidor do jogo não respondeu a tempo. Tente novamente.");
    EXPECT_EQ(Feedback()->color, kRed);
    EXPECT_TRUE(LoginButton()->interactable);
    // Let go only after the checks, so the late answer cannot be what ended the attempt.
    server.ReleaseHeld();
}

TEST_F(LoginManagerTest, SuccessStoresTheSessionAndTheRememberMeChoice) {
    auto& prefs = harness.Prefs();
    struct Case {
        bool remember;
        std::string token;
        std::string expira;
    };
    // The second row has no token and only spaces as the expiry, the values for which no key may
    // be stored.
    const Case cases[] = {{true, kToken, "2026-06-08 12:00:00"}, {false, "", "  "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remember);
        // Old credentials are planted in both passes: with remember-me on they must be replaced by
        // the new ones, with it off they must be erased.
        prefs.SetString("saved_email", "antigo@orbital.pt");
        SessionStore(harness.Prefs()).SetSavedPassword("antiga");
        server.Once("POST", kLoginPath, Json(LoginAnswer(5, c.token, c.expira)));
        Open();
        // Set after Open(), because opening sets the toggle from the stored preference and would
        // undo an earlier change.
        Remember()->SetIsOn(c.remember);
        Submit("ana@orbital.pt", "segredo");
        EXPECT_EQ(RunAttempt(), "MainMenuScene");
        // The stores are restarted before the checks, so the values have to survive that and not
        // just sit in memory.
        harness.RestartStores();
        EXPECT_EQ(prefs.GetInt("id_usuario"), 5);
        EXPECT_EQ(prefs.GetString("Nome"), "Ana Silva");
        // Nickname, email and token count are each kept under two keys, and both must hold the
        // same value.
        EXPECT_EQ(prefs.GetString("Nickname"), "AnaS");
        EXPECT_EQ(prefs.GetString("nickname"), "AnaS");
        EXPECT_EQ(prefs.GetString("Email"), "ana@orbital.pt");
        EXPECT_EQ(prefs.GetString("email"), "ana@orbital.pt");
        EXPECT_EQ(prefs.GetInt("numero_tokens"), 42);
        EXPECT_EQ(prefs.GetInt("tokens"), 42);
        EXPECT_EQ(prefs.GetInt("sessao_ativa"), 1);
        EXPECT_EQ(SessionStore(harness.Prefs()).AuthToken(), c.token);
        EXPECT_EQ(prefs.HasKey("auth_token"), !c.token.empty());
        // The rows differ in the choice and in the expiry: the first has a date and keeps it, the
        // second has blanks and must leave no key.
        EXPECT_EQ(prefs.HasKey("sessao_expira_em"), c.remember);
        if (c.remember) {
            EXPECT_EQ(prefs.GetString("sessao_expira_em"), c.expira);
        }
        EXPECT_EQ(prefs.GetInt("rememberMe"), c.remember ? 1 : 0);
        EXPECT_EQ(prefs.GetString("saved_email"), c.remember ? "ana@orbital.pt" : "");
        EXPECT_EQ(SessionStore(harness.Prefs()).SavedPassword(), c.remember ? "segredo" : "");
        EXPECT_TRUE(harness.Logs().Contains("Login OK -> id_usuario=5"));
        EXPECT_TRUE(harness.Logs().Contains("Login OK -> numero_tokens=42"));
        EXPECT_TRUE(harness.Logs().Contains(std::string("Login OK -> auth_token=") +
                                            (c.token.empty() ? "(vazio)" : "[recebido]")));
        harness.Logs().Clear();
    }
    EXPECT_FALSE(harness.Logs().Contains(kToken));
    std::string files = sessiontest::AllFileBytes(harness.Data().Path());
    EXPECT_EQ(files.find(kToken), std::string::npos);
    EXPECT_EQ(files.find("segredo"), std::string::npos);
}

TEST_F(LoginManagerTest, TheToggleAloneChangesNothing) {
    Open();
    Remember()->Click();
    harness.Step();
    // The first opening stored 1 and the click turned the toggle off, yet the 1 stays: the choice
    // is stored by a successful login, not by the toggle.
    EXPECT_EQ(harness.Prefs().GetInt("rememberMe"), 1);
}

}  // namespace
