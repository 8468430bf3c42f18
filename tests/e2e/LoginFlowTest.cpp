// The game program against agente-server: a login with the demo account from the boot to the
// main menu, leaving the session with its token only in the protected store.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/session/ProtectedPreference.h"
#include "game/session/SessionStore.h"
#include "tests/e2e/LoginFlowSupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ServerProcess.h"

using namespace loginflow;
using testsupport::ChildProcess;
using testsupport::ProgramRun;

namespace {

// Joins the raw bytes of every regular file below the directory, so one search covers them
// whatever their format.
std::string AllFileBytes(const std::string& dir) {
    std::string all;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        all += ChildProcess::ReadFile(entry.path().string());
    }
    return all;
}

TEST(LoginFlowTest, TheDemoAccountReachesTheMainMenu) {
    testsupport::ServerProcess server;
    ASSERT_TRUE(server.Started()) << server.Error();
    testsupport::TempDir dir;
    std::string data = dir.File("data");
    std::string dump = dir.File("ui.json");

    // The address is typed with spaces around it, which the type step keeps, so the saved_email
    // check below also shows that the game trims them.
    ProgramRun run = RunGame(
        server.BaseUrl(), data,
        LoginScript("  " + std::string(kDemoEmail) + " ", kDemoPassword, "MainMenuScene"), dump);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(ChildProcess::ReadFile(dump).find(R"("scene": "MainMenuScene")"), std::string::npos);
    EXPECT_NE(run.output.find("Login OK -> auth_token=[recebido]"), std::string::npos);

    std::string token;
    {
        // The block closes the stores before the directory is read as plain files, so the search
        // sees their final contents.
        DataDirStores stores(data);
        auto& prefs = stores.Prefs();
        EXPECT_GT(prefs.GetInt("id_usuario"), 0);
        EXPECT_EQ(prefs.GetString("saved_email"), kDemoEmail);
        // The ordinary preference holds just a marker; the token itself is obtained through
        // SessionStore.
        EXPECT_EQ(prefs.GetString("auth_token"), agente::ProtectedPreference::kMarker);
        token = agente::SessionStore(stores.Prefs()).AuthToken();
        EXPECT_EQ(agente::SessionStore(stores.Prefs()).SavedPassword(), kDemoPassword);
    }
    // The searches below need a real token: an empty string is found at position 0 of any text, so
    // the test stops here if none was kept.
    ASSERT_GE(token.size(), 16u) << "the server's token was kept";
    // Every file the game wrote: preferences, protected store, log.
    std::string files = AllFileBytes(data);
    EXPECT_EQ(files.find(token), std::string::npos) << "the token is in a plain file";
    EXPECT_EQ(files.find(kDemoPassword), std::string::npos) << "the password is in a plain file";
    // The program's output is searched as well, since the login line there should show a
    // placeholder where the token would be.
    EXPECT_EQ(run.output.find(token), std::string::npos) << "the token reached the log";
}

}  // namespace
