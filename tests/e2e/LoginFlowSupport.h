// Whole flows of the login through the agente program against agente-server: drive scripts for
// a run, and the data directory's stores opened in this process between runs, as the game
// opens them.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/ServiceSet.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "tests/support/ChildProcess.h"

namespace loginflow {

inline std::string Agente() {
    return std::string(AGENTE_BINARY_DIR) + "/app/agente";
}

// The demo account of the reference server's demo seed.
inline constexpr const char* kDemoEmail = "demo@agente.local";
inline constexpr const char* kDemoPassword = "agente123";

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

// One run of the game, from the boot, with `script` driving it; the UI is dumped at the end.
inline testsupport::ProgramRun RunGame(const std::string& serverUrl, const std::string& dataDir,
                                       const std::string& script, const std::string& dumpFile) {
    std::string scriptFile = dataDir + ".drive.txt";
    std::ofstream(scriptFile, std::ios::binary) << script;
    // The game and this process must meet in the same protected store.
    setenv(engine::CredentialStore::kBackendVariable, "file", 1);
    return testsupport::ChildProcess::Run(
        {Agente(), "--headless", "--server-url", serverUrl, "--data-dir", dataDir, "--drive",
         scriptFile, "--dump-ui", dumpFile},
        90);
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
