// Plain secrets left by an earlier installation move into the protected store, and leave the
// disk even when the protected store cannot take them; a secret it refuses lives for the run.
#include <gtest/gtest.h>

#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "game/account/PlainSecretSweep.h"
#include "game/session/ProtectedPreference.h"
#include "game/session/SessionStore.h"
#include "tests/game/account/SessionTestSupport.h"
#include "tests/support/GameHarness.h"

namespace {

using agente::ProtectedPreference;
using agente::SessionStore;

TEST(ProtectedPreferenceTest, APlainValueMovesOnceAndLeavesNoPlainCopy) {
    testsupport::GameHarness harness;
    auto& prefs = harness.Prefs();
    prefs.SetString("saved_password", "antiga-123");
    EXPECT_TRUE(SessionStore(harness.Prefs()).MigratePlainSavedPassword());
    EXPECT_FALSE(prefs.HasKey("saved_password"));
    EXPECT_EQ(SessionStore(harness.Prefs()).SavedPassword(), "antiga-123");
    EXPECT_FALSE(SessionStore(harness.Prefs()).MigratePlainSavedPassword())
        << "nothing left to move";
    harness.RestartStores();
    EXPECT_FALSE(prefs.HasKey("saved_password"));
    EXPECT_EQ(SessionStore(harness.Prefs()).SavedPassword(), "antiga-123");
}

// A plain copy the protected store refuses to take is not left on disk: it serves this run and
// is then forgotten, and the log says why without the value.
TEST(ProtectedPreferenceTest, APlainValueTheProtectedStoreRefusesLeavesTheDiskForTheRunOnly) {
    for (std::string_view key : {SessionStore::kSavedPassword, std::string_view("draft_reg_pass"),
                                 std::string_view("draft_reg_conf")}) {
        SCOPED_TRACE(key);
        testsupport::GameHarness harness;
        auto& prefs = harness.Prefs();
        prefs.SetString(key, "antiga-sem-protecao-9");
        EXPECT_TRUE(prefs.Save().ok);
        harness.Credentials().Close();
        if (key == SessionStore::kSavedPassword) {
            EXPECT_TRUE(SessionStore(harness.Prefs()).MigratePlainSavedPassword());
            EXPECT_EQ(SessionStore(harness.Prefs()).SavedPassword(), "antiga-sem-protecao-9");
        } else {
            EXPECT_TRUE(ProtectedPreference(harness.Prefs()).MovePlainValue(key));
            EXPECT_TRUE(prefs.Save().ok);
            EXPECT_EQ(ProtectedPreference(harness.Prefs()).GetSecret(key), "antiga-sem-protecao-9");
        }
        EXPECT_FALSE(prefs.HasKey(key));
        harness.RestartStores();
        EXPECT_FALSE(harness.Prefs().HasKey(key));
        EXPECT_EQ(sessiontest::AllFileBytes(harness.Data().Path()).find("antiga-sem-protecao-9"),
                  std::string::npos);
        EXPECT_TRUE(harness.Logs().Contains(std::string(key)));
        EXPECT_FALSE(harness.Logs().Contains("antiga-sem-protecao-9"));
        ProtectedPreference(harness.Prefs()).Forget(key);
    }
}

TEST(ProtectedPreferenceTest, ASecretIsKeptForTheRunWhenTheProtectedStoreRefusesIt) {
    testsupport::GameHarness harness;
    auto& prefs = harness.Prefs();
    struct Case {
        const char* name;
        bool storeOpen;
    };
    for (Case c : {Case{"store open", true}, Case{"store refusing", false}}) {
        SCOPED_TRACE(c.name);
        if (!c.storeOpen) harness.Credentials().Close();
        SessionStore(harness.Prefs()).SetSavedPassword("lembrada-41");
        ProtectedPreference(harness.Prefs()).SetSecret("draft_reg_pass", "rascunho-42");
        EXPECT_EQ(SessionStore(harness.Prefs()).SavedPassword(), "lembrada-41");
        EXPECT_EQ(ProtectedPreference(harness.Prefs()).GetSecret("draft_reg_pass"), "rascunho-42");
        EXPECT_EQ(harness.Credentials().Has("saved_password"), c.storeOpen);
        EXPECT_FALSE(prefs.HasKey("saved_password"));
        EXPECT_FALSE(prefs.HasKey("draft_reg_pass"));
        EXPECT_TRUE(prefs.Save().ok);
        std::string files = sessiontest::AllFileBytes(harness.Data().Path());
        EXPECT_EQ(files.find("lembrada-41"), std::string::npos);
        EXPECT_EQ(files.find("rascunho-42"), std::string::npos);

        SessionStore(harness.Prefs()).DeleteSavedPassword();
        ProtectedPreference(harness.Prefs()).Forget("draft_reg_pass");
        EXPECT_EQ(SessionStore(harness.Prefs()).SavedPassword(), "");
        EXPECT_EQ(ProtectedPreference(harness.Prefs()).GetSecret("draft_reg_pass"), "");
    }
}

// A value kept for one run because its protected store refused it belongs to that run: another
// run in the same process (a second harness, as the next test is) does not see it.
TEST(ProtectedPreferenceTest, AValueKeptForARunIsNotSeenByAnotherRun) {
    testsupport::GameHarness first;
    first.Credentials().Close();
    ProtectedPreference(first.Prefs()).SetSecret("draft_reg_pass", "rascunho-43");
    ASSERT_EQ(ProtectedPreference(first.Prefs()).GetSecret("draft_reg_pass"), "rascunho-43");

    testsupport::GameHarness second;
    EXPECT_EQ(ProtectedPreference(second.Prefs()).GetSecret("draft_reg_pass"), "");
    second.Credentials().Close();
    EXPECT_EQ(ProtectedPreference(second.Prefs()).GetSecret("draft_reg_pass"), "");
    EXPECT_EQ(ProtectedPreference(first.Prefs()).GetSecret("draft_reg_pass"), "rascunho-43");
}

// A token the player logged out of while the protected store refused to delete it is never
// read again, not even under a new token the store refuses too, and leaves the store when it
// next opens; the logout leaves the slot's name behind, never the value.
TEST(ProtectedPreferenceTest, ATokenLoggedOutOfWhileTheStoreRefusesGoesWhenItReopens) {
    testsupport::GameHarness harness;
    SessionStore session(harness.Prefs());
    session.SetAuthToken("TOKEN-VELHO-61");
    ASSERT_TRUE(harness.Prefs().Save().ok);
    ASSERT_TRUE(harness.Credentials().Has(SessionStore::kAuthToken));
    harness.Credentials().Close();
    session.LocalLogoutKeepingRememberMe();
    EXPECT_EQ(session.AuthToken(), "");
    session.SetAuthToken("TOKEN-NOVO-62");  // refused too: kept for this run
    EXPECT_EQ(session.AuthToken(), "TOKEN-NOVO-62");
    session.LocalLogoutKeepingRememberMe();
    EXPECT_EQ(session.AuthToken(), "");
    session.SetAuthToken("");
    EXPECT_EQ(ProtectedPreference(harness.Prefs()).Reveal(SessionStore::kAuthToken), std::nullopt)
        << "the old token is never read again";

    harness.RestartStores();
    EXPECT_TRUE(harness.Credentials().Has(SessionStore::kAuthToken)) << "still on disk";
    agente::PlainSecretSweep::AtStart(harness.Prefs());
    EXPECT_FALSE(harness.Credentials().Has(SessionStore::kAuthToken));
    EXPECT_FALSE(harness.Prefs().HasKey(ProtectedPreference::kPendingDeletes));
    harness.RestartStores();
    EXPECT_FALSE(harness.Credentials().Has(SessionStore::kAuthToken));
    EXPECT_FALSE(harness.Prefs().HasKey(ProtectedPreference::kPendingDeletes)) << "saved";
    EXPECT_FALSE(harness.Logs().Contains("TOKEN-VELHO-61"));
}

// The start-up sweep takes every plain copy out of the preference file, into the protected
// store when it is open and for the run only when it is not.
TEST(ProtectedPreferenceTest, TheStartSweepLeavesNoPlainSecretInThePreferenceFile) {
    for (bool storeOpen : {true, false}) {
        SCOPED_TRACE(storeOpen ? "store open" : "store refusing");
        testsupport::GameHarness harness;
        auto& prefs = harness.Prefs();
        prefs.SetString(SessionStore::kSavedPassword, "LEMBRADA-EM-CLARO-71");
        prefs.SetString("draft_reg_pass", "RASCUNHO-EM-CLARO-72");
        prefs.SetString("draft_reg_conf", "RASCUNHO-EM-CLARO-72");
        prefs.SetString(SessionStore::kAuthToken, "TOKEN-EM-CLARO-73");
        ASSERT_TRUE(prefs.Save().ok);
        if (!storeOpen) harness.Credentials().Close();
        agente::PlainSecretSweep::AtStart(prefs);
        EXPECT_EQ(SessionStore(prefs).SavedPassword(), "LEMBRADA-EM-CLARO-71");
        EXPECT_EQ(SessionStore(prefs).AuthToken(), "TOKEN-EM-CLARO-73");
        harness.RestartStores();  // as the run ends, stopped or not
        std::string files = sessiontest::AllFileBytes(harness.Data().Path());
        for (const char* plain :
             {"LEMBRADA-EM-CLARO-71", "RASCUNHO-EM-CLARO-72", "TOKEN-EM-CLARO-73"})
            EXPECT_EQ(files.find(plain), std::string::npos) << plain;
        if (storeOpen) {
            EXPECT_EQ(SessionStore(harness.Prefs()).SavedPassword(), "LEMBRADA-EM-CLARO-71");
        }
    }
}

}  // namespace
