// Fair missions through the game program against agente-server in real time: the server draws
// the UFOs, serves each question when the ship could have reached it and counts each answer
// where it arrives, so the program flies and waits as a player does. A whole mission to the
// server's result, headless and in a window (about three minutes each, run beside the rest of
// the suite); a run stopped mid-mission charged the whole stop; a game killed with an answer on
// its way settled at the next login without a figure; and a --fast run, which would outrun the
// server's clock, stopped with a message saying why.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/image/ImageDecoder.h"
#include "game/play/MissionPersistence.h"
#include "tests/e2e/MissionPlaySupport.h"
#include "tests/support/LoopbackProxy.h"
#include "tests/support/ServerBankKeys.h"
#include "tests/support/TestDisplay.h"

using namespace agente;
using namespace missionplay;
using nlohmann::json;

namespace {

// Flies to each of the eight UFOs and answers "r" right (A: every key is A) or "w" wrong (B).
std::string Flight(const std::string& answers) {
    std::string s;
    for (char a : answers)
        s += std::string("steer-to-ufo 120\nanswer ") + (a == 'r' ? "A" : "B") + "\n";
    return s;
}

class FairMissionFlowTest : public MissionPlayFixture {
protected:
    FairMissionFlowTest() : MissionPlayFixture(testsupport::ServerProcess::Scoring::Fair) {}

    void SetUp() override {
        ASSERT_TRUE(server.Started()) << server.Error();
        // A person who knows the answers: every key of the bank is A.
        std::string why;
        ASSERT_TRUE(testsupport::SetEveryRightAnswer(server.DbPath(), 1, why)) << why;
    }

    // The game in real time on the gameplay scene, headless or in a 1280 × 720 window.
    std::vector<std::string> RealTime(const std::string& script, const std::string& url,
                                      bool window = false) {
        std::vector<std::string> argv = Argv(script, url, false);
        if (window) {
            argv.erase(std::find(argv.begin(), argv.end(), "--headless"));
            argv.insert(argv.end(), {"--window", "1280x720"});
        }
        return argv;
    }

    // A whole mission, six right and two wrong, to the server's result and the ranking; the
    // screenshots (in a window) of the countdown, a question and the summary.
    void WholeMission(bool window) {
        StartMission();
        std::string shots;
        if (window)
            shots = "wait-text 20 Jogo justo\nscreenshot " + dir.File("countdown.png") + "\n";
        std::string flight = Flight("rrwrrrwr");
        if (window) {
            // The first question as it stands, once it has come.
            size_t first = flight.find("answer");
            flight.insert(first,
                          "wait-usable toggleA 60\nscreenshot " + dir.File("question.png") + "\n");
        }
        std::string script = shots + flight +
                             "wait-text 20 Missão Concluída\n"
                             "wait-text 20 Nº total de pontos: \n"
                             "expect-text Respostas: 6 certas e 2 erradas\n" +
                             (window ? "screenshot " + dir.File("summary.png") + "\n" : "") +
                             "click btnValidar\n"
                             "wait-scene ResultadosScene2 30\n"
                             "quit\n";
        ProgramRun run = ChildProcess::Run(RealTime(script, server.BaseUrl(), window), 290);
        ASSERT_EQ(run.exitCode, 0)
            << run.output.substr(run.output.size() > 6000 ? run.output.size() - 6000 : 0);

        // The summary showed the server's result, which the ranking holds.
        long servidor =
            LoggedNumber(run.output, "[PerguntaPopupController] Resultado do servidor: ");
        long hud = LoggedNumber(run.output, "; no HUD: ");
        ASSERT_GT(servidor, 0) << run.output;
        auto lines = loginflow::RankingLinesOf(http, prize, demo);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].value("numero_respostas_certas", -1), 6) << lines[0].dump();
        EXPECT_EQ(lines[0].value("numero_pontos_total", -1), servidor) << lines[0].dump();
        // The HUD's own count, on the device's clock from the server's GO, agrees closely.
        std::printf("[ figures  ] fair mission%s: server %ld points, HUD %ld (difference %ld)\n",
                    window ? " in the window" : "", servidor, hud, hud - servidor);
        EXPECT_LE(std::abs(hud - servidor), 1000) << "server " << servidor << ", HUD " << hud;

        // The fair client never asks for the bank, no key shows before its answer, no token
        // shows at all, and nothing is left to send.
        EXPECT_EQ(run.output.find("get_perguntas"), std::string::npos);
        EXPECT_EQ(Count(run.output, "[MissionFairPlay] Pergunta "), 8u);
        EXPECT_EQ(LinesShowingTheKey(run.output), std::vector<std::string>{});
        EXPECT_EQ(run.output.find(sessao), std::string::npos) << "session token in the log";
        loginflow::DataDirStores stores(data);
        EXPECT_FALSE(MissionPersistence::Load(stores.Prefs()).existeResultadoPendente);
        EXPECT_EQ(stores.Prefs().GetInt("resultado_selected_premio_id"), prize);

        if (window) {
            for (const char* shot : {"countdown.png", "question.png", "summary.png"}) {
                auto picture = engine::ImageDecoder::DecodeFile(dir.File(shot));
                ASSERT_TRUE(picture) << shot << ": " << picture.message;
                EXPECT_EQ((*picture)->width, 1280) << shot;
                EXPECT_EQ((*picture)->height, 720) << shot;
            }
            // The question as it came: no answer chosen for the player. A's round check sits at
            // (270, 421) of the 1280 × 720 view; on, it is filled with the accent's yellow.
            auto question = engine::ImageDecoder::DecodeFile(dir.File("question.png"));
            ASSERT_TRUE(question) << question.message;
            const engine::Picture& p = **question;
            const uint8_t* a = &p.rgba[(size_t(421) * size_t(p.width) + 270) * 4];
            bool yellow = a[0] > 200 && a[1] > 160 && a[2] < 90;
            EXPECT_FALSE(yellow) << "answer A shown chosen: " << int(a[0]) << "," << int(a[1])
                                 << "," << int(a[2]);
        }
    }
};

TEST_F(FairMissionFlowTest, RealTimeAWholeFairMissionEndsInTheServersResultWhichTheSummaryShows) {
    WholeMission(false);
}

class FairMissionRenderTest : public FairMissionFlowTest {};

TEST_F(FairMissionRenderTest, RealTimeAWholeFairMissionPlayedInAWindow) {
    std::string why;
    if (!testsupport::EnsureDisplay(why)) GTEST_SKIP() << why;
    WholeMission(true);
}

TEST_F(FairMissionFlowTest, AFastRunAgainstAFairServerStopsSayingWhy) {
    StartMission();
    ProgramRun run =
        ChildProcess::Run(Argv("steer-to-ufo 60\nanswer A\nquit\n", server.BaseUrl()), 60);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("agente: --fast não serve com um servidor de jogo justo"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("--client-scoring"), std::string::npos);
    EXPECT_EQ(run.output.find("jogo_justo_go"), std::string::npos) << "no mission was begun";
}

// The game program stopped by SIGSTOP for four seconds mid-mission: the mission clock charges
// the whole stop, as the server's clock does, where a sum of clamped frame times charged a
// third of a second for it.
TEST_F(FairMissionFlowTest, AProcessStoppedMidMissionIsChargedTheWholeStop) {
    StartMission();
    std::string out = dir.File("stopped.out"), ui = dir.File("stopped.ui.json");
    std::vector<std::string> argv = RealTime("wait-text 30 GO\nwait 6\nquit\n", server.BaseUrl());
    argv.insert(argv.end(), {"--dump-ui", ui});
    int pid = ChildProcess::Spawn(argv, out);
    ASSERT_GT(pid, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    ASSERT_TRUE(WaitForOutput(out, "[HudTimerAndPoints] Relógio da missão a contar.", deadline))
        << ChildProcess::ReadFile(out);
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ChildProcess::ReadFile(out);
    // The HUD's last reading, "Tempo Total: mm:ss.cc", from the UI the program left.
    std::string dump = ChildProcess::ReadFile(ui);
    size_t at = dump.find("Tempo Total: ");
    ASSERT_NE(at, std::string::npos) << dump.substr(0, 500);
    int minutes = 0, seconds = 0, centis = 0;
    ASSERT_EQ(std::sscanf(dump.c_str() + at, "Tempo Total: %d:%d.%d", &minutes, &seconds, &centis),
              3);
    double shown = minutes * 60 + seconds + centis / 100.0;
    // Six seconds of waiting from GO, four of them stopped, and the frames to quit.
    EXPECT_GE(shown, 5.9);
    EXPECT_LE(shown, 9.0);
}

// The first answer reaches the server, its reply is lost, and the game is killed before it can
// send it again: the pending record holds the session and that answer, no figure. The next login
// sends the answer again (the server gives the first copy's count) and asks for the result with
// the session alone; the server, whose session was left open, closes it by its own rules.
TEST_F(FairMissionFlowTest, AGameKilledWithAnAnswerOnItsWaySettlesAtTheNextLogin) {
    StartMission();
    testsupport::LoopbackProxy proxy(server.Port());
    proxy.HoldAnswers("jogo_justo_resposta", 5, -1);
    std::string out = dir.File("killed.out");
    int pid = ChildProcess::Spawn(
        RealTime("steer-to-ufo 120\nanswer A\nwait 120\nquit\n", proxy.BaseUrl()), out);
    ASSERT_GT(pid, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool lost =
        WaitForOutput(out, "[MissionFairPlay] Resposta 1 sem resposta do servidor", deadline);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(lost) << ChildProcess::ReadFile(out);
    {
        loginflow::DataDirStores stores(data);
        MissionPendingData record = MissionPersistence::Load(stores.Prefs());
        EXPECT_TRUE(record.existeResultadoPendente);
        EXPECT_TRUE(record.jogoJusto);
        EXPECT_EQ(record.tokenSessao.value_or(""), sessao);
        ASSERT_EQ(record.respostasPorConfirmar.size(), 1u);
        EXPECT_EQ(record.respostasPorConfirmar[0].indice, 1);
        EXPECT_EQ(record.respostasPorConfirmar[0].resposta, "1");
        EXPECT_EQ(record.pontosAtuais, 0);
        EXPECT_EQ(record.tempoDecorrido, 0.0f);
    }
    // The record's session token is kept in the protected store, never in the clear.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(ChildProcess::ReadFile(entry.path().string()).find(sessao), std::string::npos)
            << entry.path();
    }
    EXPECT_TRUE(loginflow::RankingLinesOf(http, prize, demo).empty());

    proxy.HoldAnswers("", 0, 0);
    ProgramRun login =
        loginflow::RunGame(proxy.BaseUrl(), data,
                           loginflow::LoginScript(testsupport::kDemoEmail,
                                                  testsupport::kDemoPassword, "ResultadosScene2"),
                           dir.File("login-after-kill.json"));
    ASSERT_EQ(login.exitCode, 0) << login.output;
    EXPECT_NE(login.output.find("[MissionDelivery] Resposta 1 confirmada pelo servidor."),
              std::string::npos)
        << login.output;
    auto lines = loginflow::RankingLinesOf(http, prize, demo);
    ASSERT_EQ(lines.size(), 1u) << login.output;
    EXPECT_EQ(lines[0].value("numero_respostas_certas", -1), 1) << lines[0].dump();
    // Left open on the server, the mission's stock ran out there: no points.
    EXPECT_EQ(lines[0].value("numero_pontos_total", -1), 0) << lines[0].dump();
    const std::string sent = proxy.Sent();
    size_t finish = sent.rfind("POST /api/finalizar_missao.php");
    ASSERT_NE(finish, std::string::npos);
    EXPECT_EQ(sent.find("numero_pontos_total", finish), std::string::npos) << "no points sent";
    loginflow::DataDirStores stores(data);
    EXPECT_FALSE(MissionPersistence::Load(stores.Prefs()).existeResultadoPendente);
}

}  // namespace
