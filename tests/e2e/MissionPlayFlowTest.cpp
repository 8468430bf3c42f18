// Whole missions through the game program against agente-server, headless and fast: a session
// opened on the server as the mission card opens it, then `agente --scene SampleScene --drive`
// flies the ship to each UFO through the stick's axes and answers through the popup's toggles.
// The free training to its result; the points running out; the server gone before the finish and
// the result delivered once at the next login; the game killed on the summary and its result
// delivered at the next login; and a paid mission the player abandons, which the server then
// counts as played. These speak the plain protocol (the figures are the client's); a fair
// mission is flown in real time by FairMissionFlowTest.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/storage/Preferences.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/session/SessionStore.h"
#include "tests/e2e/LoginFlowSupport.h"
#include "tests/e2e/MissionPlaySupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ServerProcess.h"

using namespace agente;
using namespace loginflow;
using nlohmann::json;
using testsupport::ChildProcess;
using testsupport::ProgramRun;

namespace {

using namespace missionplay;

// "steer-to-ufo" and "answer" for each of `answers` ("r" right, "w" wrong).
std::string Flight(const std::string& answers) {
    std::string s;
    for (char a : answers)
        s += std::string("steer-to-ufo 60\nanswer ") + (a == 'r' ? "right" : "wrong") + "\n";
    return s;
}

// Frames run back to back (--fast) outrun any server's clock: these flows speak the plain
// protocol, against a server that scores by the client's figures.
class MissionPlayFlowTest : public MissionPlayFixture {
protected:
    MissionPlayFlowTest() : MissionPlayFixture(testsupport::ServerProcess::Scoring::Client) {}
    ProgramRun Play(const std::string& script) {
        return ChildProcess::Run(Argv(script, server.BaseUrl()), 180);
    }
};

TEST_F(MissionPlayFlowTest, TheFreeTrainingFlownToItsEightUfosEndsInOneResultOnTheServer) {
    StartMission();
    ProgramRun run = Play(Flight("rrwrwrrw") +
                          "wait-text 10 Missão Concluída\n"
                          "expect-text Respostas: 5 certas e 3 erradas\n"
                          "click btnValidar\n"
                          "wait-scene ResultadosScene2 30\n"
                          "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[SampleSceneBootstrap] Perguntas carregadas da API real: "),
              std::string::npos);
    EXPECT_EQ(run.output.find("Sem perguntas para"), std::string::npos);
    long shown = LoggedNumber(run.output, "IrParaResultados -> pontos: ");
    ASSERT_GT(shown, 0) << run.output;
    EXPECT_EQ(run.output.find(sessao), std::string::npos) << "session token in the log";
    auto lines = RankingLinesOf(http, prize, demo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].value("numero_respostas_certas", -1), 5) << lines[0].dump();
    EXPECT_EQ(lines[0].value("numero_pontos_total", -1), shown) << lines[0].dump();
    DataDirStores stores(data);
    EXPECT_FALSE(MissionPersistence::Load(stores.Prefs()).existeResultadoPendente);
    EXPECT_EQ(stores.Prefs().GetInt("resultado_selected_premio_id"), prize);

    // The bank's answer is logged with its prefix, and every right answer in it masked: no line
    // of the run's output or of the log file on the device shows one.
    size_t bank =
        Answer(http.Get("/api/get_perguntas.php")).value("perguntas", json::array()).size();
    ASSERT_GT(bank, 0u);
    std::string file = ChildProcess::ReadFile(data + "/agente.log");
    for (const std::string* log : {&run.output, &file}) {
        size_t line = log->find("Resposta get_perguntas.php -> ");
        ASSERT_NE(line, std::string::npos);
        std::string answer = log->substr(line, log->find('\n', line) - line);
        // The log keeps the body's head (the bank is cut past a few KB): every right answer in
        // what it keeps is masked.
        size_t masked = Count(answer, "\"resposta_certa\":\"[REDACTED]\"");
        EXPECT_GT(masked, 0u);
        EXPECT_LE(masked, bank);
        EXPECT_EQ(masked, Count(answer, "\"resposta_certa\""));
        EXPECT_EQ(LinesShowingTheKey(*log), std::vector<std::string>{});
    }
}

TEST_F(MissionPlayFlowTest, PointsRunningOutBeforeTheEighthAnswerEndTheMissionWithNothing) {
    StartMission();
    // Two wrong answers leave points whatever the flights took; the clock drains the rest.
    ProgramRun run = Play(Flight("ww") +
                          "wait-text 60 Missão Incompleta\n"
                          "expect-text Nº total de pontos: 0\n"
                          "click btnValidar\n"
                          "wait-scene ResultadosScene2 30\n"
                          "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto lines = RankingLinesOf(http, prize, demo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].value("numero_respostas_certas", -1), 0);
    EXPECT_EQ(lines[0].value("numero_pontos_total", -1), 0);
}

TEST_F(MissionPlayFlowTest, AResultTheServerNeverGotIsDeliveredOnceAtTheNextLogin) {
    StartMission();
    // The summary waits long enough for the server to go away before its button is pressed.
    std::string out = dir.File("pending.out");
    int pid = ChildProcess::Spawn(Argv(Flight("rrrrwwrr") + "wait-text 10 Missão Concluída\n"
                                                            "wait 6\n"
                                                            "click btnValidar\n"
                                                            "wait-text 60 Resultado Pendente\n"
                                                            "click btnValidar\n"
                                                            "wait-scene LoginScene 30\n"
                                                            "quit\n",
                                       server.BaseUrl()),
                                  out);
    ASSERT_GT(pid, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    ASSERT_TRUE(WaitForOutput(out, "MOSTRAR RESUMO FINAL", deadline))
        << ChildProcess::ReadFile(out);
    server.Restart({"--auto-confirm"});  // gone while the summary shows; back on another port
    ASSERT_TRUE(server.Started()) << server.Error();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string output = ChildProcess::ReadFile(out);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    long shown = LoggedNumber(output, "IrParaResultados -> pontos: ");
    {
        DataDirStores stores(data);
        MissionPendingData record = MissionPersistence::Load(stores.Prefs());
        EXPECT_TRUE(record.existeResultadoPendente);
        EXPECT_EQ(record.respostasCertas, 6);
        EXPECT_EQ(record.pontosAtuais, shown);
        EXPECT_FALSE(SessionStore(stores.Prefs()).HasAuthToken()) << "back at the login";
    }
    httplib::Client again("127.0.0.1", server.Port());
    EXPECT_TRUE(RankingLinesOf(again, prize, demo).empty());

    ProgramRun login =
        RunGame(server.BaseUrl(), data, LoginScript(kDemoEmail, kDemoPassword, "ResultadosScene2"),
                dir.File("login2.json"));
    ASSERT_EQ(login.exitCode, 0) << login.output;
    auto lines = RankingLinesOf(again, prize, demo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].value("numero_respostas_certas", -1), 6);
    EXPECT_EQ(lines[0].value("numero_pontos_total", -1), shown);
    ProgramRun later =
        RunGame(server.BaseUrl(), data, LoginScript(kDemoEmail, kDemoPassword, "MainMenuScene"),
                dir.File("login3.json"));
    ASSERT_EQ(later.exitCode, 0) << later.output;
    EXPECT_EQ(later.output.find("[FinalizarMissaoApi] URL -> "), std::string::npos)
        << "nothing left to send";
    EXPECT_EQ(RankingLinesOf(again, prize, demo).size(), 1u);
}

TEST_F(MissionPlayFlowTest, AGameKilledOnTheSummaryDeliversItsResultAtTheNextLogin) {
    StartMission();
    std::string out = dir.File("killed.out");
    int pid = ChildProcess::Spawn(
        Argv(Flight("rrwrrwrr") + "wait-text 10 Missão Concluída\nwait 120\nquit\n",
             server.BaseUrl()),
        out);
    ASSERT_GT(pid, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool summary = WaitForOutput(out, "MOSTRAR RESUMO FINAL", deadline);
    // A moment on the summary, then the process dies without a word: no quit, no button.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string output = ChildProcess::ReadFile(out);
    ASSERT_TRUE(summary) << output;
    EXPECT_EQ(output.find("[FinalizarMissaoApi] URL -> "), std::string::npos) << "nothing sent";
    EXPECT_TRUE(RankingLinesOf(http, prize, demo).empty());

    ProgramRun login =
        RunGame(server.BaseUrl(), data, LoginScript(kDemoEmail, kDemoPassword, "ResultadosScene2"),
                dir.File("login-after-kill.json"));
    ASSERT_EQ(login.exitCode, 0) << login.output;
    auto lines = RankingLinesOf(http, prize, demo);
    ASSERT_EQ(lines.size(), 1u) << login.output;
    EXPECT_EQ(lines[0].value("numero_respostas_certas", -1), 6);
    DataDirStores stores(data);
    EXPECT_FALSE(MissionPersistence::Load(stores.Prefs()).existeResultadoPendente);
}

TEST_F(MissionPlayFlowTest, AMissionTheDesktopPlayerAbandonsIsCountedAsPlayedOnTheServer) {
    StartMission("Consola portátil");
    // Out of focus and minimised, the mission goes on; Escape's panel is the way out.
    ProgramRun run = Play(Flight("r") +
                          "app focus-lost\n"
                          "app background\n"
                          "wait-text 5 Fora do jogo — o tempo continua a contar\n"
                          "app foreground\n"
                          "app focus-gained\n"
                          "key escape down\n"
                          "key escape up\n"
                          "wait-usable btnAbandonarMissao 5\n"
                          "click btnAbandonarMissao\n"
                          "wait-text 20 Missão Abandonada\n"
                          "click btnValidar\n"
                          "wait-scene JogarScene 20\n"
                          "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[PerguntaPopupController] Sessão cancelada com sucesso: Missão "
                              "cancelada. Uma missão paga abandonada conta como jogada."),
              std::string::npos)
        << run.output;
    EXPECT_EQ(Count(run.output, "Sessão cancelada com sucesso"), 1u) << "one cancel, the player's";
    // The session is closed: a late finish with its token is refused, and nothing is
    // ranked.
    json late = Answer(
        http.Post("/api/finalizar_missao.php", httplib::Params{{"auth_token", authToken},
                                                               {"id_premio", std::to_string(prize)},
                                                               {"token_sessao", sessao},
                                                               {"numero_respostas_certas", "1"},
                                                               {"numero_pontos_total", "1000"},
                                                               {"tempo_total", "20.00"}}));
    EXPECT_FALSE(late.value("ok", true)) << late.dump();
    EXPECT_TRUE(RankingLinesOf(http, prize, demo).empty());
    // The paid mission counts as played: it cannot be started again.
    json again = StartMissionOnServer(http, authToken, prize, "Linux");
    EXPECT_FALSE(again.value("ok", true)) << again.dump();
}

}  // namespace
