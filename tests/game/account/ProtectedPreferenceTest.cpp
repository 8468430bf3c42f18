// Plain secrets left by an earlier installation move into the protected store, and stay where
// they are when the protected store cannot take them.
#include <gtest/gtest.h>

#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "game/account/ProtectedPreference.h"
#include "game/account/SessionStore.h"
#include "tests/support/GameHarness.h"

namespace {

using agente::ProtectedPreference;
using agente::SessionStore;

TEST(ProtectedPreferenceTest, APlainValueMovesOnceAndLeavesNoPlainCopy) {
    testsupport::GameHarness harness;
    auto& prefs = engine::Preferences::Instance();
    prefs.SetString("saved_password", "antiga-123");
    EXPECT_TRUE(SessionStore::MigratePlainSavedPassword());
    EXPECT_FALSE(prefs.HasKey("saved_password"));
    EXPECT_EQ(SessionStore::SavedPassword(), "antiga-123");
    EXPECT_FALSE(SessionStore::MigratePlainSavedPassword()) << "nothing left to move";
    harness.RestartStores();
    EXPECT_FALSE(prefs.HasKey("saved_password"));
    EXPECT_EQ(SessionStore::SavedPassword(), "antiga-123");
}

TEST(ProtectedPreferenceTest, AValueTheProtectedStoreRefusesIsNotLost) {
    testsupport::GameHarness harness;
    auto& prefs = engine::Preferences::Instance();
    prefs.SetString("draft_reg_pass", "rascunho-9");
    engine::CredentialStore::Instance().Close();
    EXPECT_FALSE(ProtectedPreference::MovePlainValue("draft_reg_pass"));
    EXPECT_EQ(prefs.GetString("draft_reg_pass"), "rascunho-9");
    harness.RestartStores();  // the store answers again
    EXPECT_TRUE(ProtectedPreference::MovePlainValue("draft_reg_pass"));
    EXPECT_FALSE(prefs.HasKey("draft_reg_pass"));
    EXPECT_EQ(engine::CredentialStore::Instance().Get("draft_reg_pass"), "rascunho-9");
}

}  // namespace
