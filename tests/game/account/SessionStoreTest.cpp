// The session store: what each local logout keeps of the remembered credentials with
// remember-me on and off, and the secrets (login token, remembered password) kept out of every
// plain file, with the one-time moves of values an earlier installation left in the clear.
#include <gtest/gtest.h>

#include <functional>

#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "game/account/AuthSessionGuard.h"
#include "game/account/LoginManager.h"
#include "game/session/ProtectedPreference.h"
#include "game/session/SessionStore.h"
#include "tests/game/account/SessionTestSupport.h"
#include "tests/support/GameHarness.h"

using namespace agente;
using testsupport::GameHarness;

namespace {

// Runs login, logout and the moves of old values against the harness's real preferences and
// credential stores. LogIn writes and saves a full session, a test then logs out, blanks a value
// or starts a move, and the results are read both as raw keys and through SessionStore.
// SessionStore objects are mostly made on the spot, because the state lives in the stores behind
// them. RestartStores between writing and reading makes the checks depend on what was saved, not
// on what is still in memory.
constexpr const char* kToken = "tok-5f1c9a0e7b2d44c8";
constexpr const char* kPassword = "pw-Orbital#2026";

class SessionStoreTest : public ::testing::Test {
public:  // the case table acts on the fixture
    // "Test" carries a LoginManager so the login scene's logout can be called on a live component.
    // "LoginScene" stays empty because only its name is checked after a logout.
    SessionStoreTest() {
        harness.World().RegisterScene("Test", [](engine::World& w) {
            w.CreateObject("LoginManager")->AddComponent<LoginManager>();
        });
        harness.World().RegisterScene("LoginScene", [](engine::World&) {});
        harness.World().LoadSceneNow("Test");
    }

    // A logged-in player who asked to be remembered (or not), with a pending result waiting.
    void LogIn(int rememberMe) {
        auto& prefs = harness.Prefs();
        prefs.SetInt("id_usuario", 7);
        for (const char* key : {"Nome", "Nickname", "nickname", "Email", "email"})
            prefs.SetString(key, "valor");
        prefs.SetInt("numero_tokens", 12);
        prefs.SetInt("tokens", 12);
        prefs.SetInt("sessao_ativa", 1);
        // Token and password are set through SessionStore, not SetString, so they end up in the
        // protected store. A raw write would imitate an earlier installation instead.
        SessionStore(harness.Prefs()).SetAuthToken(kToken);
        prefs.SetString("sessao_expira_em", "2026-06-08 12:00:00");
        prefs.SetInt("rememberMe", rememberMe);
        // Email and password are stored even when rememberMe is 0, so that the passes with it off
        // prove a removal and not a mere absence.
        prefs.SetString("saved_email", "agente@orbital.pt");
        SessionStore(harness.Prefs()).SetSavedPassword(kPassword);
        prefs.SetString("mission_pending_data", R"({"existeResultadoPendente":true})");
        // The session must be in the file before the logout. A logout that forgot to save would
        // then show the old keys after the restart.
        EXPECT_TRUE(prefs.Save().ok);
    }

    GameHarness harness;
};

TEST_F(SessionStoreTest, EachLocalLogoutKeepsWhatItShould) {
    struct Case {
        const char* name;
        std::function<void(SessionStoreTest&)> logout;
        // With remember-me on: the email left remembered ("" = deleted) and whether the
        // password stays. With it off both always go.
        const char* emailWhenRemembered;
        bool passwordWhenRemembered;
        const char* errorMessage;  // left in "login_pending_error_msg" ("" = none)
        bool opensLogin;
    };
    const Case cases[] = {
        {"forced logout",
         [](SessionStoreTest& t) {
             // This logout takes the world and not the preferences, as it also changes scene.
             AuthSessionGuard::ForceLogout(t.harness.World(),
                                           "A sua sessão expirou. Faça login novamente.");
         },
         "agente@orbital.pt", false, "A sua sessão expirou. Faça login novamente.", true},
        {"main menu and gameplay",
         [](SessionStoreTest& t) {
             SessionStore(t.harness.Prefs()).LocalLogoutKeepingRememberMe();
         },
         "agente@orbital.pt", true, "", false},
        {"login scene",
         [](SessionStoreTest& t) { t.harness.World().FindObjectOfType<LoginManager>()->Logout(); },
         "agente@orbital.pt", true, "", true},
        {"after a password change",
         [](SessionStoreTest& t) {
             SessionStore(t.harness.Prefs()).LocalLogoutForgettingPassword("novo@orbital.pt");
         },
         "novo@orbital.pt", false, "", false},
    };
    for (const Case& c : cases) {
        for (int remember : {1, 0}) {
            SCOPED_TRACE(std::string(c.name) + ", rememberMe " + std::to_string(remember));
            // An earlier pass may have ended in "LoginScene", which has no LoginManager for the
            // login scene case to find.
            harness.World().LoadSceneNow("Test");
            LogIn(remember);
            c.logout(*this);
            // One frame lets a scene change requested by the logout take effect before the scene
            // name is read.
            harness.Step();
            // Everything must have reached the file: read it back as the next run would.
            harness.RestartStores();
            auto& prefs = harness.Prefs();
            for (auto key : SessionStore::kSessionKeys) EXPECT_FALSE(prefs.HasKey(key)) << key;
            EXPECT_EQ(SessionStore(harness.Prefs()).AuthToken(), "");
            // Removing the marker from the preferences is not enough: the protected entry itself
            // has to go.
            EXPECT_FALSE(harness.Credentials().Has("auth_token"));
            // The choice itself outlives the logout. The default -1 tells a deleted flag from a
            // stored 0.
            EXPECT_EQ(prefs.GetInt("rememberMe", -1), remember);
            std::string email = remember ? c.emailWhenRemembered : "";
            EXPECT_EQ(prefs.GetString("saved_email", ""), email);
            // GetString gives "" for an absent key and for an empty value alike, so the deletion
            // needs its own check.
            EXPECT_EQ(prefs.HasKey("saved_email"), !email.empty());
            EXPECT_EQ(SessionStore(harness.Prefs()).SavedPassword(),
                      remember && c.passwordWhenRemembered ? kPassword : "");
            // Holds even where the password is kept: unlike the token, it leaves no marker under
            // its plain key.
            EXPECT_FALSE(prefs.HasKey("saved_password"));
            EXPECT_EQ(prefs.GetString("login_pending_error_msg", ""), c.errorMessage);
            EXPECT_TRUE(prefs.HasKey("mission_pending_data"))
                << "a logout never drops the pending result";
            EXPECT_EQ(harness.World().CurrentSceneName(), c.opensLogin ? "LoginScene" : "Test");
            // LogIn does not reset "login_pending_error_msg", so the forced logout's message would
            // leak into the next pass. Saving matters because that pass reads the file again.
            prefs.DeleteAll();
            EXPECT_TRUE(prefs.Save().ok);
        }
    }
}

TEST_F(SessionStoreTest, TheTokenAndThePasswordNeverReachAPlainFile) {
    LogIn(1);
    auto& prefs = harness.Prefs();
    // The preferences hold a fixed marker in place of the token. It shows that one exists without
    // revealing it.
    EXPECT_EQ(prefs.GetString("auth_token"), ProtectedPreference::kMarker);
    EXPECT_TRUE(SessionStore(harness.Prefs()).HasAuthToken());
    harness.RestartStores();
    EXPECT_EQ(SessionStore(harness.Prefs()).AuthToken(), kToken) << "the token survives a restart";
    EXPECT_EQ(SessionStore(harness.Prefs()).SavedPassword(), kPassword);
    std::string bytes = sessiontest::AllFileBytes(harness.Data().Path());
    EXPECT_EQ(bytes.find(kToken), std::string::npos);
    EXPECT_EQ(bytes.find(kPassword), std::string::npos);
}

TEST_F(SessionStoreTest, ABlankTokenDeletesTheKey) {
    LogIn(1);
    // A token made of spaces counts as none. LogIn has stored a real one first, so there is both a
    // marker and a protected entry to remove.
    SessionStore(harness.Prefs()).SetAuthToken("   ");
    EXPECT_FALSE(harness.Prefs().HasKey("auth_token"));
    EXPECT_FALSE(harness.Credentials().Has("auth_token"));
    EXPECT_FALSE(SessionStore(harness.Prefs()).HasAuthToken());
}

// The balance has one writer, which keeps its copy equal, and one reading every screen shares:
// "numero_tokens", else the copy an older installation may have left alone, else 0.
TEST_F(SessionStoreTest, TheBalanceIsWrittenUnderBothKeysAndReadOneWay) {
    engine::Preferences& prefs = harness.Prefs();
    // One object serves the whole test while the keys change underneath it, so a balance cached
    // inside it would fail the table below.
    SessionStore session(prefs);
    LogIn(0);
    session.GuardarSaldo(31);
    EXPECT_EQ(prefs.GetInt("numero_tokens", -1), 31);
    EXPECT_EQ(prefs.GetInt("tokens", -1), 31);
    EXPECT_EQ(session.Saldo(), 31);
    EXPECT_EQ(session.IdUsuario(), 7);
    const struct {
        int numero, tokens;  // -1: absent
        int saldo;
    } cases[] = {{12, 99, 12}, {0, 99, 0}, {-1, 7, 7}, {-1, -1, 0}};
    for (const auto& c : cases) {
        // Both keys go first, otherwise a row with -1 would still see the previous row's value.
        prefs.DeleteKey("numero_tokens");
        prefs.DeleteKey("tokens");
        if (c.numero >= 0) prefs.SetInt("numero_tokens", c.numero);
        if (c.tokens >= 0) prefs.SetInt("tokens", c.tokens);
        EXPECT_EQ(session.Saldo(), c.saldo) << c.numero << " / " << c.tokens;
    }
    session.LocalLogoutKeepingRememberMe();
    EXPECT_EQ(session.Saldo(), 0);
    EXPECT_EQ(session.IdUsuario(), 0);
}

TEST_F(SessionStoreTest, PlainValuesOfAnEarlierInstallationMoveIntoTheProtectedStore) {
    auto& prefs = harness.Prefs();
    // Raw writes under the plain keys reproduce what the earlier installation left.
    prefs.SetString("saved_password", kPassword);
    prefs.SetString("auth_token", kToken);
    EXPECT_TRUE(prefs.Save().ok);

    EXPECT_TRUE(SessionStore(harness.Prefs()).MigratePlainSavedPassword());
    EXPECT_FALSE(SessionStore(harness.Prefs()).MigratePlainSavedPassword()) << "moved once";
    EXPECT_FALSE(prefs.HasKey("saved_password"));
    EXPECT_EQ(SessionStore(harness.Prefs()).SavedPassword(), kPassword);

    // The password needs the explicit call above, but the token moves as a side effect of being
    // read: the first read returns the plain value and leaves the marker in its place.
    EXPECT_EQ(SessionStore(harness.Prefs()).AuthToken(), kToken) << "read as it was, once";
    EXPECT_EQ(prefs.GetString("auth_token"), ProtectedPreference::kMarker);
    EXPECT_EQ(SessionStore(harness.Prefs()).AuthToken(), kToken);

    // Nothing here calls Save after the moves, yet both values must read back from the reopened
    // stores.
    harness.RestartStores();
    EXPECT_EQ(SessionStore(harness.Prefs()).AuthToken(), kToken);
    EXPECT_EQ(SessionStore(harness.Prefs()).SavedPassword(), kPassword);
}

}  // namespace
