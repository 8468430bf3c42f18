// The main menu against a scripted server: greeting and balance, the configuration's public
// message and maintenance, the logout with and without a server session, and the navigation.
#include "engine/core/Settings.h"
#include "game/menu/MainMenuManager.h"
#include "tests/game/menu/MenuHarness.h"

using namespace menutest;

namespace {

// Runs the main menu from a stored session and scripted server answers to what the player sees and
// what is left in the preferences. A test first sets the session with LogIn and the answers with
// Config or server.On, and only then opens MainMenuScene, because the menu asks for its
// configuration on opening. Results are read from labels, logs, stored keys and the current scene.
// A Held answer stops a logout halfway until ReleaseHeld, which lets a test look at or disturb the
// menu in between.
constexpr const char* kLogoutPath = "/api/logout.php";

class MainMenuTest : public MenuTest {
public:
    agente::MainMenuManager* Menu() { return World().FindObjectOfType<agente::MainMenuManager>(); }
    // Overrides the ordinary answer set by the MenuTest constructor; a test that wants another one
    // calls this before Open.
    void Config(const std::string& body, int status = 200) {
        server.On("GET", kConfigPath, Json(body, status));
    }
    bool ConfigAnswered() {
        // A menu that does not exist yet counts as not answered. The flag also falls after an
        // error or an unreadable body, which AnUnusableConfigurationOnlyWarns relies on.
        return RunUntil([&] { return Menu() && !Menu()->configuracaoEmCurso; });
    }
};

TEST_F(MainMenuTest, GreetsByNicknameAndShowsTheBalanceWithTheirMarkup) {
    struct Case {
        const char* nickname;  // nullptr: not stored
        int tokens;            // -1: not stored
        const char* welcome;
        const char* balance;
        const char* shown;  // the greeting as drawn
    };
    const Case cases[] = {
        {"Falcao", 12, "Bem-vindo, agente <color=#FFD400>Falcao</color>.",
         "<color=#FFFFFF>Os seus tokens:</color> <color=#FFD400>12</color>",
         "Bem-vindo, agente Falcao."},
        {nullptr, -1, "Bem-vindo, agente.",
         "<color=#FFFFFF>Os seus tokens:</color> <color=#FFD400>0</color>", "Bem-vindo, agente."},
        {"   ", 0, "Bem-vindo, agente.",
         "<color=#FFFFFF>Os seus tokens:</color> <color=#FFD400>0</color>", "Bem-vindo, agente."},
        // Markup typed into a nickname is shown as typed, in the nickname's colour.
        {"<color=#FF0000>Rui</color>", 1,
         "Bem-vindo, agente <color=#FFD400>&lt;color=#FF0000&gt;Rui&lt;/color&gt;</color>.",
         "<color=#FFFFFF>Os seus tokens:</color> <color=#FFD400>1</color>",
         "Bem-vindo, agente <color=#FF0000>Rui</color>."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.welcome);
        // The second row needs both keys absent, so the name and the 12 tokens of the first must
        // not linger.
        Prefs().DeleteAll();
        if (c.nickname) Prefs().SetString("Nickname", c.nickname);
        if (c.tokens >= 0) Prefs().SetInt("numero_tokens", c.tokens);
        Open("MainMenuScene");
        EXPECT_EQ(Label("txtWelcome"), c.welcome);
        EXPECT_EQ(Label("txtTokens"), c.balance);
        // GetText holds the markup and PlainText what is drawn. In the last row the nickname's "<"
        // is stored as "&lt;", so it cannot open a tag, and comes back as "<" on screen.
        EXPECT_EQ(Widget<engine::Text>("txtWelcome")->PlainText(), c.shown);
        // The nickname stands apart: its colour is not the greeting's own.
        const auto* welcome = Widget<engine::Text>("txtWelcome");
        for (const auto& span : welcome->Spans()) {
            // Spans without a colour of their own take the greeting's, so only coloured ones are
            // compared.
            if (span.color) {
                EXPECT_NE(*span.color, welcome->color) << span.text;
            }
        }
    }
}

TEST_F(MainMenuTest, ShowsThePublicMessageInGreenAndStaysWithoutMaintenance) {
    LogIn();
    struct Case {
        const char* manutencao;  // the JSON member, or "" for none
        bool maintenance;
    };
    // Maintenance means the value is a lone S once blanks and case are ignored: " s " and "S"
    // count, while "Sim", "N" and a missing member do not.
    const Case cases[] = {
        {R"("manutencao":" s ",)", true},
        {R"("manutencao":"S",)", true},
        {R"("manutencao":"Sim",)", false},
        {R"("manutencao":"N",)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manutencao);
        // A maintenance row ends with the session erased, so each row logs in afresh.
        LogIn();
        Prefs().DeleteKey(agente::SessionStore::kLoginPendingErrorMsg);
        // Each member carries its own trailing comma, so the empty row still yields valid JSON.
        Config(std::string(R"({"ok":true,)") + c.manutencao +
               R"("mensagem_publica":"  Novas missões!  "})");
        server.On("POST", kLogoutPath, Json(R"({"ok":true,"msg":"Sessão terminada."})"));
        Open("MainMenuScene");
        if (c.maintenance) {
            ASSERT_TRUE(WaitScene("LoginScene"));
            EXPECT_EQ(Prefs().GetString(agente::SessionStore::kLoginPendingErrorMsg),
                      "Servidor em manutenção.");
            EXPECT_FALSE(Prefs().HasKey("id_usuario"));
            EXPECT_FALSE(agente::SessionStore(Prefs()).HasAuthToken());
        } else {
            ASSERT_TRUE(ConfigAnswered());
            // Extra frames give a mistaken logout time to show before the scene is checked.
            harness.RunFrames(3);
            EXPECT_EQ(World().CurrentSceneName(), "MainMenuScene");
            auto* msg = Widget<engine::Text>("txtMensagem");
            // The blanks around the server's message are trimmed.
            EXPECT_EQ(msg->GetText(), "Novas missões!");
            EXPECT_EQ(msg->color, engine::Color::Green());
            EXPECT_FALSE(Prefs().HasKey(agente::SessionStore::kLoginPendingErrorMsg));
        }
    }
}

TEST_F(MainMenuTest, MaintenanceWithoutMessageShowsItUntilTheLogoutEnds) {
    LogIn();
    Config(R"({"ok":true,"manutencao":"S","mensagem_publica":""})");
    server.On("POST", kLogoutPath, Held(R"({"ok":true,"msg":"Até breve."})"));
    Open("MainMenuScene");
    // A count of one means the request has arrived and its answer is being withheld, so the menu
    // is seen in the middle of its logout.
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    harness.RunFrames(5);
    EXPECT_EQ(Label("txtMensagem"), "Servidor em manutenção.");
    EXPECT_EQ(Widget<engine::Text>("txtMensagem")->color, engine::Color::Red());
    EXPECT_EQ(World().CurrentSceneName(), "MainMenuScene");
    // The server logout carries the token in the header.
    EXPECT_EQ(server.RequestsTo(kLogoutPath).at(0).Header("Authorization"),
              std::string("Bearer ") + kToken);
    server.ReleaseHeld();
    ASSERT_TRUE(WaitScene("LoginScene"));
    // The login is told about the maintenance, not the server's "Até breve.", which goes only to
    // the log.
    EXPECT_EQ(Prefs().GetString(agente::SessionStore::kLoginPendingErrorMsg),
              "Servidor em manutenção.");
    EXPECT_TRUE(harness.Logs().Contains("[MainMenuManager] Logout servidor OK: Até breve."));
}

TEST_F(MainMenuTest, AnUnusableConfigurationOnlyWarns) {
    struct Case {
        std::string body;
        int status;
        const char* warning;
    };
    // A 500 is refused even with a good body, and unreadable text gives a parsing warning, while
    // an empty body is reported like an answer that is not OK. In the third row ok is false, so
    // its maintenance flag is ignored and the player stays logged in.
    const Case cases[] = {
        {R"({"ok":true})", 500, "[MainMenuManager] Erro ao carregar configuração: "},
        {"<html>erro</html>", 200, "[MainMenuManager] Erro a interpretar JSON da configuração: "},
        {R"({"ok":false,"manutencao":"S"})", 200,
         "[MainMenuManager] Configuração inválida ou não OK."},
        {"", 200, "[MainMenuManager] Configuração inválida ou não OK."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        LogIn();
        // The last two rows expect the same warning, so one left from the row before would let the
        // second pass without logging anything.
        harness.Logs().Clear();
        Config(c.body, c.status);
        Open("MainMenuScene");
        ASSERT_TRUE(ConfigAnswered());
        harness.RunFrames(3);
        EXPECT_EQ(World().CurrentSceneName(), "MainMenuScene");
        EXPECT_TRUE(harness.Logs().Contains(c.warning)) << harness.Logs().Text();
        EXPECT_EQ(Label("txtMensagem"), "");
        EXPECT_TRUE(agente::SessionStore(Prefs()).HasAuthToken());
    }
}

TEST_F(MainMenuTest, LogoutWithoutTokenSendsNothingAndOpensTheLoginAtOnce) {
    LogIn();
    // Removes only the token; the rest of the session stays, so the later check on id_usuario
    // shows that the local logout did run.
    agente::SessionStore(Prefs()).SetAuthToken("");
    Open("MainMenuScene");
    ASSERT_TRUE(Click("btnLogout"));
    // A single step is enough, since there is no answer to wait for.
    harness.Step();
    EXPECT_EQ(World().CurrentSceneName(), "LoginScene");
    EXPECT_TRUE(server.RequestsTo(kLogoutPath).empty());
    EXPECT_FALSE(Prefs().HasKey("id_usuario"));
}

TEST_F(MainMenuTest, PressingLogoutTwiceSendsOneRequest) {
    LogIn();
    server.On("POST", kLogoutPath, Held(R"({"ok":true,"msg":"ok"})"));
    Open("MainMenuScene");
    ASSERT_TRUE(Click("btnLogout"));
    // The second press has to come while the first request is unanswered; otherwise it would find
    // the menu already gone.
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    EXPECT_TRUE(Menu()->logoutEmCurso);
    // The button still accepts the press, so it is the logout under way that keeps a second
    // request from being sent, not a disabled button.
    ASSERT_TRUE(Click("btnLogout"));
    harness.RunFrames(5);
    server.ReleaseHeld();
    ASSERT_TRUE(WaitScene("LoginScene"));
    EXPECT_EQ(server.RequestsTo(kLogoutPath).size(), 1u);
}

// A logout server that never answers: the menu says what it waits for, a second press sends
// nothing more, and the request's time-out lets the logout end locally instead of holding the
// menu for ever.
TEST_F(MainMenuTest, ASilentLogoutServerHoldsTheMenuOnlyUntilTheTimeOut) {
    // Set before the menu opens so that its requests use the short limit and the test waits about
    // a second.
    ASSERT_TRUE(harness.Services().settings.Set("http_default_timeout_seconds", "1").ok);
    LogIn();
    server.On("POST", kLogoutPath, Held(R"({"ok":true,"msg":"tarde"})"));
    Open("MainMenuScene");
    ASSERT_TRUE(Click("btnLogout"));
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    EXPECT_EQ(Label("txtMensagem"), "A terminar sessão...");
    ASSERT_TRUE(Click("btnLogout"));
    // Nothing has released the answer, so only the time-out can bring the login here.
    ASSERT_TRUE(WaitScene("LoginScene"));
    EXPECT_EQ(server.RequestsTo(kLogoutPath).size(), 1u);
    EXPECT_FALSE(agente::SessionStore(Prefs()).HasAuthToken());
    EXPECT_TRUE(harness.Logs().Contains("[MainMenuManager] Logout servidor falhou: "));
    // The held answer is let go only after the logout has ended without it.
    server.ReleaseHeld();
}

TEST_F(MainMenuTest, TheScreenButtonsWaitForALogoutUnderWay) {
    // The player's own logout and the maintenance one: leaving the menu meanwhile would abandon
    // the logout and keep the session.
    for (bool maintenance : {false, true}) {
        SCOPED_TRACE(maintenance ? "maintenance" : "logout button");
        LogIn();
        Config(maintenance ? R"({"ok":true,"manutencao":"S"})" : R"({"ok":true})");
        server.On("POST", kLogoutPath, Held(R"({"ok":true,"msg":"ok"})"));
        // The server keeps its record of requests across both rounds, so each compares with its
        // own starting count: 0 then 1 in the first, 1 then 2 in the second.
        size_t before = server.RequestsTo(kLogoutPath).size();
        Open("MainMenuScene");
        // In maintenance the menu starts the logout by itself once the configuration arrives.
        if (!maintenance) {
            ASSERT_TRUE(Click("btnLogout"));
        }
        ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
        for (const char* button : {"btnJogar", "btnResultados", "btnPerfil", "btnComprarTokens"}) {
            // The result of the click is left unchecked: a button may refuse the press or ignore
            // it, as long as the scene stays.
            Click(button);
            harness.RunFrames(2);
            EXPECT_EQ(World().CurrentSceneName(), "MainMenuScene") << button;
        }
        server.ReleaseHeld();
        ASSERT_TRUE(WaitScene("LoginScene"));
        EXPECT_EQ(server.RequestsTo(kLogoutPath).size(), before + 1);
        EXPECT_FALSE(Prefs().HasKey("id_usuario"));
        EXPECT_FALSE(agente::SessionStore(Prefs()).HasAuthToken());
    }
}

TEST_F(MainMenuTest, AFailedServerLogoutStillLogsOutLocallyKeepingRememberMe) {
    LogIn();
    Prefs().SetInt("rememberMe", 1);
    Prefs().SetString("saved_email", "falcao@exemplo.pt");
    // The saved password belongs to the remembered login, not to the session, so an ordinary
    // logout has to leave it alone.
    agente::SessionStore(Prefs()).SetSavedPassword("segredo-123");
    server.On("POST", kLogoutPath, Json(R"({"ok":false,"msg":"Erro interno"})", 500));
    Open("MainMenuScene");
    ASSERT_TRUE(Click("btnLogout"));
    ASSERT_TRUE(WaitScene("LoginScene"));
    EXPECT_TRUE(harness.Logs().Contains("[MainMenuManager] Logout servidor falhou: "));
    EXPECT_FALSE(Prefs().HasKey("id_usuario"));
    EXPECT_FALSE(Prefs().HasKey("numero_tokens"));
    EXPECT_EQ(Prefs().GetString("saved_email"), "falcao@exemplo.pt");
    EXPECT_EQ(agente::SessionStore(Prefs()).SavedPassword(), "segredo-123");
    // A logout the player asked for leaves no message for the login, even when the server failed.
    EXPECT_FALSE(Prefs().HasKey(agente::SessionStore::kLoginPendingErrorMsg));
}

TEST_F(MainMenuTest, ASessionRefusedOnLogoutEndsThroughTheGuard) {
    // Even in maintenance, the expiry message wins over the maintenance one.
    LogIn();
    Prefs().SetInt("rememberMe", 1);
    Prefs().SetString("saved_email", "falcao@exemplo.pt");
    agente::SessionStore(Prefs()).SetSavedPassword("segredo-123");
    Config(R"({"ok":true,"manutencao":"S"})");
    // Unlike the server error in the previous test, this refusal names the token, and that makes
    // it an expired session instead of a failed logout.
    server.On("POST", kLogoutPath, Json(R"({"ok":false,"msg":"Token inválido ou expirado."})"));
    Open("MainMenuScene");
    ASSERT_TRUE(WaitScene("LoginScene"));
    EXPECT_EQ(Prefs().GetString(agente::SessionStore::kLoginPendingErrorMsg),
              "A sua sessão expirou. Faça login novamente.");
    EXPECT_EQ(Prefs().GetString("saved_email"), "falcao@exemplo.pt");
    // An expired session drops the saved password but keeps the email, whereas a failed logout
    // keeps both.
    EXPECT_EQ(agente::SessionStore(Prefs()).SavedPassword(), "");
    // The shared start of the success and failure lines is searched for, so neither may have been
    // logged.
    EXPECT_FALSE(harness.Logs().Contains("[MainMenuManager] Logout servidor"));
}

TEST_F(MainMenuTest, TheButtonsOpenTheirScenes) {
    const std::pair<const char*, const char*> cases[] = {
        {"btnJogar", "JogarScene"},
        {"btnResultados", "ResultadosScene"},
        {"btnPerfil", "PerfilScene"},
        {"btnComprarTokens", "ComprarTokensScene"},
    };
    for (auto [button, scene] : cases) {
        SCOPED_TRACE(button);
        LogIn();
        // The previous round left the menu for another scene, so it is opened again for each
        // button.
        Open("MainMenuScene");
        ASSERT_TRUE(Click(button));
        ASSERT_TRUE(WaitScene(scene));
    }
}

}  // namespace
