// The agente program as a user starts it: options, settings file, data directory, --drive and
// --dump-ui on a scene, exit codes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Settings.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GameHarness.h"

using testsupport::ChildProcess;
using testsupport::ProgramRun;
using testsupport::TempDir;

namespace {

// The tests run the built program as a child process and judge it from outside: by its exit code,
// its captured output and the files it leaves. The fixture gives each test its own temporary
// folder, where scripts, dumps, settings and the data directory go. Most tests go through the
// fixture's Run, which adds the common options; those that are about the data directory or the
// help call ChildProcess::Run with a full command line. A timeout is checked before the exit code
// in most of them, since a run that was cut short has no exit code worth reading.
std::string Agente() {
    return std::string(AGENTE_BINARY_DIR) + "/app/agente";
}

void Write(const std::string& path, const std::string& text) {
    // The stream closes at the end of the statement, so the child finds the whole text when it
    // starts.
    std::ofstream(path, std::ios::binary) << text;
}

class AgenteProgramTest : public ::testing::Test {
protected:
    ProgramRun Run(std::vector<std::string> extra, double timeout = 30) {
        // The server address is on the local machine, so these runs depend on no remote server. A
        // test that needs another data directory, or none, has to build its own command line.
        std::vector<std::string> argv{Agente(),          "--headless",   "--data-dir",
                                      data.File("data"), "--server-url", "http://127.0.0.1:9"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return ChildProcess::Run(argv, timeout);
    }
    TempDir data;
};

// The result detail opened with no result chosen asks nothing of the server: it says so and
// offers its way back, which makes it the stable target for driving the program itself.
TEST_F(AgenteProgramTest, DriveAndDumpRunAgainstTheRunningGame) {
    std::string script = data.File("script.txt");
    std::string dump = data.File("ui.json");
    Write(script,
          "expect-text Perguntas da missão\n"
          "expect-text Não foi possível carregar o detalhe do resultado.\n"
          "click btnVoltar\n"
          "wait-scene ResultadosScene2 5\n"
          "quit\n");
    ProgramRun run =
        Run({"--scene", "DetalheResultadoScene", "--drive", script, "--dump-ui", dump});
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::string json = ChildProcess::ReadFile(dump);
    // The dump names the scene reached by the click, so it was taken after the script ran and not
    // at the start.
    EXPECT_NE(json.find("ResultadosScene2"), std::string::npos) << json.substr(0, 400);
    EXPECT_NE(json.find("btnVoltar"), std::string::npos);
    EXPECT_NE(run.output.find("scene loaded: ResultadosScene2"), std::string::npos);
}

TEST_F(AgenteProgramTest, AFailingStepPrintsItselfExitsNonZeroAndStillDumps) {
    std::string script = data.File("script.txt");
    std::string dump = data.File("ui.json");
    // The script has no quit step: the program has to end by itself when the step fails, and a
    // hang would show as a timeout.
    Write(script, "click naoExiste\n");
    ProgramRun run =
        Run({"--scene", "DetalheResultadoScene", "--drive", script, "--dump-ui", dump});
    ASSERT_FALSE(run.timedOut);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("click naoExiste"), std::string::npos) << run.output;
    // The failed click changed no scene, so the dump still shows the one the program started in.
    EXPECT_NE(ChildProcess::ReadFile(dump).find("DetalheResultadoScene"), std::string::npos);
}

TEST_F(AgenteProgramTest, FramesQuitsTheGameAfterThatManyFrames) {
    ProgramRun run = Run({"--scene", "DetalheResultadoScene", "--frames", "15"}, 20);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[App] quit"), std::string::npos);
}

TEST_F(AgenteProgramTest, BadStartConditionsAreNamedClearly) {
    struct Case {
        const char* what;
        std::string settings;  // file contents ("" = no file)
        std::vector<std::string> args;
        std::string expected;  // in the output
    };
    std::string conf = data.File("agente.conf");
    std::string roDir = data.File("ro");
    // Mode 0500 lets the owner list and enter the folder but not create anything in it, so the
    // "sub" data directory asked for below cannot be made.
    mkdir(roDir.c_str(), 0500);
    const Case cases[] = {
        {"malformed settings line", "server_url http://x\n", {"--settings", conf}, conf + ":1"},
        {"unknown setting", "no_such = 1\n", {"--settings", conf}, "no_such"},
        {"unknown option", "", {"--nao-existe"}, "--nao-existe"},
        {"unknown scene", "", {"--scene", "CenaQueNaoExiste"}, "CenaQueNaoExiste"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two settings cases write the same file in turn. It stays on disk for the later
        // cases, which do not name it.
        if (!c.settings.empty()) Write(conf, c.settings);
        ProgramRun run = Run(c.args, 15);
        ASSERT_FALSE(run.timedOut);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
    // Root is not held back by the folder's mode, so the case would prove nothing there and is
    // skipped.
    if (geteuid() != 0) {
        ProgramRun run =
            ChildProcess::Run({Agente(), "--headless", "--data-dir", roDir + "/sub"}, 15);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.output.find(roDir), std::string::npos) << run.output;
    }
}

// Secrets an earlier installation left in the clear in the preference file leave it when the
// program starts, also when the protected store cannot open and the program stops at once.
TEST_F(AgenteProgramTest, PlainSecretsLeaveTheDiskAtStartEvenWhenTheProtectedStoreFails) {
    std::filesystem::create_directories(data.File("data"));
    {
        engine::Preferences prefs;
        ASSERT_TRUE(prefs.Open(data.File("data") + "/preferences.db").ok);
        prefs.SetString("saved_password", "LEMBRADA-EM-CLARO-81");
        prefs.SetString("draft_reg_pass", "RASCUNHO-EM-CLARO-82");
        prefs.SetString("auth_token", "TOKEN-EM-CLARO-83");
        ASSERT_TRUE(prefs.Save().ok);
        prefs.Close();
    }
    // Only a keyring, and no session bus to reach one: the protected store cannot open.
    const char* oldBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string savedBus = oldBus ? oldBus : "";
    setenv(engine::CredentialStore::kBackendVariable, "keyring", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/agente-bus", 1);
    ProgramRun run = Run({"--frames", "3", "--scene", "DetalheResultadoScene"}, 20);
    unsetenv(engine::CredentialStore::kBackendVariable);
    if (oldBus)
        setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_FALSE(run.timedOut);
    EXPECT_NE(run.exitCode, 0) << run.output;
    std::string files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(data.File("data"))) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const char* plain :
         {"LEMBRADA-EM-CLARO-81", "RASCUNHO-EM-CLARO-82", "TOKEN-EM-CLARO-83"}) {
        EXPECT_EQ(files.find(plain), std::string::npos) << plain;
        EXPECT_EQ(run.output.find(plain), std::string::npos) << plain;
    }
}

// Without --data-dir the program keeps its files in its own folder under $XDG_DATA_HOME: the
// engine takes the folder's name from the program.
TEST_F(AgenteProgramTest, WithoutADataDirTheFilesGoUnderTheProgramsOwnFolder) {
    std::string xdg = data.File("xdg");
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the text getenv returned. From here on the old
    // pointer just tells whether the variable was set, since unset and empty are different states
    // to restore.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    ProgramRun run = ChildProcess::Run({Agente(), "--headless", "--frames", "3", "--server-url",
                                        "http://127.0.0.1:9", "--scene", "DetalheResultadoScene"},
                                       20);
    // Restored before the assertions: a failing ASSERT leaves the test at once and would pass the
    // changed variable on to later tests in this process.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(xdg + "/agente-orbital/preferences.db")) << run.output;
    EXPECT_TRUE(std::filesystem::exists(xdg + "/agente-orbital/agente.log"));
}

// --help names every setting the game declares, each with its default and its description, and
// starts nothing (no data directory is made).
TEST_F(AgenteProgramTest, HelpListsEverySettingWithItsDefaultAndDescription) {
    std::string dir = data.File("never-made");
    ProgramRun run = ChildProcess::Run({Agente(), "--help", "--data-dir", dir}, 15);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("usage: agente"), std::string::npos) << run.output;
    // The folder was named on the command line, so its absence shows that help was answered before
    // the data directory was prepared.
    EXPECT_FALSE(std::filesystem::exists(dir));

    // The expected list comes from the game's own declaration, so a new setting is checked here
    // without a change to the test.
    engine::Settings table;
    agente::DeclareGameSettings(table);
    auto entries = table.Entries();
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(entries.empty());
    for (const auto& e : entries) {
        SCOPED_TRACE(e.name);
        // The layout is matched exactly: two spaces, name = default, then the description on the
        // next line after six spaces. A change to the help format has to be made here too.
        EXPECT_NE(run.output.find("  " + e.name + " = " + e.defaultValue + "\n      " +
                                  e.description + "\n"),
                  std::string::npos)
            << run.output;
    }
}

}  // namespace
