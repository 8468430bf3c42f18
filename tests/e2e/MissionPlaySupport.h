// Whole missions through the game program against agente-server: the demo player logged in
// through the game, a session opened on the server as the mission card opens it and stored with
// the current prize, then `agente --scene SampleScene --drive` plays it; what the runs print is
// read back.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/Preferences.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/session/SessionStore.h"
#include "tests/e2e/LoginFlowSupport.h"
#include "tests/support/ServerProcess.h"

namespace missionplay {

using loginflow::Agente;
using testsupport::ChildProcess;
using testsupport::ProgramRun;

// The number after `prefix` on the last line of `output` that has it; -1 when none does.
inline long LoggedNumber(const std::string& output, const std::string& prefix) {
    size_t at = output.rfind(prefix);
    if (at == std::string::npos) return -1;
    return std::strtol(output.c_str() + at + prefix.size(), nullptr, 10);
}

// Whether `text` shows in the output file `out` before `deadline`.
inline bool WaitForOutput(const std::string& out, const std::string& text,
                          std::chrono::steady_clock::time_point deadline) {
    while (ChildProcess::ReadFile(out).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The lines of `log` that show one of the bank's right answers: a resposta_certa member whose
// value is anything but the mask.
inline std::vector<std::string> LinesShowingTheKey(const std::string& log) {
    const std::string masked = "resposta_certa\":\"[REDACTED]\"";
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        for (size_t at = line.find("resposta_certa"); at != std::string::npos;
             at = line.find("resposta_certa", at + 1)) {
            if (line.compare(at, masked.size(), masked) != 0) {
                out.push_back(line.substr(0, 200));
                break;
            }
        }
    }
    return out;
}

inline size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class MissionPlayFixture : public ::testing::Test {
protected:
    explicit MissionPlayFixture(testsupport::ServerProcess::Scoring scoring)
        : server({"--auto-confirm"}, scoring), http("127.0.0.1", server.Port()) {}

    // Logs the demo player in through the game, then opens a session of the daily free prize as
    // the mission card does and stores it with the current prize.
    // `paidName`: the demo seed's running paid mission of that name, which the demo player
    // signed up for, instead of the daily free training.
    void StartMission(const std::string& paidName = "") {
        using nlohmann::json;
        ASSERT_TRUE(server.Started()) << server.Error();
        ProgramRun login =
            loginflow::RunGame(server.BaseUrl(), data,
                               loginflow::LoginScript(testsupport::kDemoEmail,
                                                      testsupport::kDemoPassword, "MainMenuScene"),
                               dir.File("login.json"));
        ASSERT_EQ(login.exitCode, 0) << login.output;
        json premio = loginflow::Answer(http.Get("/api/gerar_premio_gratis_diario.php"));
        if (!paidName.empty()) {
            json catalogue = loginflow::Answer(http.Get("/api/get_premios.php"));
            for (const json& p : catalogue.value("premios", json::array()))
                if (p.value("nome_premio", "") == paidName) premio = p;
            ASSERT_EQ(premio.value("nome_premio", ""), paidName) << catalogue.dump();
            ASSERT_GT(premio.value("custo_tokens", 0), 0);
        }
        prize = premio.value("id_premio", 0);
        ASSERT_GT(prize, 0) << premio.dump();
        loginflow::DataDirStores stores(data);
        auto& prefs = stores.Prefs();
        demo = prefs.GetInt("id_usuario");
        ASSERT_GT(demo, 0);
        authToken = agente::SessionStore(stores.Prefs()).AuthToken();
        json started = loginflow::StartMissionOnServer(http, authToken, prize, "Linux");
        ASSERT_TRUE(started.value("ok", false)) << started.dump();
        sessao = started.value("token_sessao", "");
        agente::MissionSessionRuntime().Set(prefs, demo, prize, sessao);
        prefs.SetInt("premio_atual_id", prize);
        prefs.SetString("premio_atual_nome", premio.value("nome_premio", ""));
        prefs.SetString("premio_atual_data_termino", premio.value("data_termino", ""));
        EXPECT_TRUE(prefs.Save().ok);
    }

    // The game on the gameplay scene with `script` driving it, headless; `fast`: frames back to
    // back, each 1/60 s of game time.
    std::vector<std::string> Argv(const std::string& script, const std::string& url,
                                  bool fast = true) {
        std::string file = dir.File("mission.drive.txt");
        std::ofstream(file, std::ios::binary) << script;
        setenv(engine::CredentialStore::kBackendVariable, "file", 1);
        std::vector<std::string> argv = {Agente(), "--headless"};
        if (fast) argv.push_back("--fast");
        argv.insert(argv.end(), {"--server-url", url, "--data-dir", data, "--scene", "SampleScene",
                                 "--drive", file});
        return argv;
    }

    testsupport::ServerProcess server;
    httplib::Client http;
    testsupport::TempDir dir;
    std::string data = dir.File("data");
    int prize = 0, demo = 0;
    std::string sessao, authToken;
};

}  // namespace missionplay
