// Whole flows through the agente program against agente-server: drive scripts for a run, the
// server's answers read straight, and the data directory's stores opened in this process between
// runs, as the game opens them.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/ServiceSet.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ServerProcess.h"

namespace loginflow {

inline std::string Agente() {
    return std::string(AGENTE_BINARY_DIR) + "/app/agente";
}

using testsupport::kDemoEmail;
using testsupport::kDemoPassword;

// A script that logs in as a person does once the login scene shows, and waits for `scene`.
inline std::string LoginScript(const std::string& email, const std::string& password,
                               const std::string& scene) {
    return "wait-scene LoginScene 20\n"
           "wait 0.5\n"
           "type inputEmail " +
           email +
           "\n"
           "type inputPassword " +
           password +
           "\n"
           "click btnLogin\n"
           "wait-scene " +
           scene +
           " 20\n"
           "quit\n";
}

// One run of the game with `script` (kept in `scriptFile`) driving it, the UI dumped at the end;
// `scene`, when given, is opened straight (the kept objects first, as the boot carries them).
inline testsupport::ProgramRun RunDriven(const std::string& serverUrl, const std::string& dataDir,
                                         const std::string& scene, const std::string& script,
                                         const std::string& scriptFile,
                                         const std::string& dumpFile) {
    std::ofstream(scriptFile, std::ios::binary) << script;
    // The game and this process must meet in the same protected store.
    setenv(engine::CredentialStore::kBackendVariable, "file", 1);
    std::vector<std::string> argv = {Agente(),  "--headless", "--server-url",
                                     serverUrl, "--data-dir", dataDir};
    if (!scene.empty()) argv.insert(argv.end(), {"--scene", scene});
    argv.insert(argv.end(), {"--drive", scriptFile, "--dump-ui", dumpFile});
    return testsupport::ChildProcess::Run(argv, 90);
}

// One run of the game, from the boot, with `script` driving it; the UI is dumped at the end.
inline testsupport::ProgramRun RunGame(const std::string& serverUrl, const std::string& dataDir,
                                       const std::string& script, const std::string& dumpFile) {
    return RunDriven(serverUrl, dataDir, "", script, dataDir + ".drive.txt", dumpFile);
}

// One run of the game straight into `scene`.
inline testsupport::ProgramRun RunScene(const std::string& serverUrl, const std::string& dataDir,
                                        const std::string& scene, const std::string& script,
                                        const std::string& dumpFile) {
    return RunDriven(serverUrl, dataDir, scene, script, dataDir + ".scene.drive.txt", dumpFile);
}

// The body of a server answer that must have come with status 200.
inline nlohmann::json Answer(const httplib::Result& r) {
    EXPECT_TRUE(r) << "no answer";
    if (!r) return nlohmann::json::object();
    EXPECT_EQ(r->status, 200) << r->body;
    return nlohmann::json::parse(r->body, nullptr, false);
}

// The server's answer to a mission session opened on prize `prize` as the mission card opens it.
inline nlohmann::json StartMissionOnServer(httplib::Client& http, const std::string& authToken,
                                           int prize, const std::string& origem) {
    return Answer(
        http.Post("/api/iniciar_missao.php", httplib::Params{{"auth_token", authToken},
                                                             {"id_premio", std::to_string(prize)},
                                                             {"origem_inicio", origem}}));
}

// The lines of player `user` in the ranking of `prize`.
inline std::vector<nlohmann::json> RankingLinesOf(httplib::Client& http, int prize, int user) {
    nlohmann::json ranking =
        Answer(http.Get("/api/get_resultados.php?id_premio=" + std::to_string(prize)));
    std::vector<nlohmann::json> lines;
    for (const nlohmann::json& line : ranking.value("ranking", nlohmann::json::array()))
        if (line.value("id_usuario", 0) == user) lines.push_back(line);
    return lines;
}

// The stores of a data directory, open in this process while it lives.
class DataDirStores {
public:
    explicit DataDirStores(const std::string& dataDir) {
        auto opened = services.GetPreferences().Open(dataDir + "/preferences.db");
        EXPECT_TRUE(opened.ok) << opened.message;
        auto creds = services.GetCredentials().Open(dataDir, engine::CredentialBackend::File);
        EXPECT_TRUE(creds.ok) << creds.message;
    }
    // Saves and closes: the next Open reads only what the file holds.
    ~DataDirStores() = default;
    DataDirStores(const DataDirStores&) = delete;
    DataDirStores& operator=(const DataDirStores&) = delete;

    engine::Preferences& Prefs() { return services.GetPreferences(); }

private:
    engine::ServiceSet services;
};

}  // namespace loginflow
