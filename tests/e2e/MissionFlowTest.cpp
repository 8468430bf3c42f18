// The mission list through the game program against agente-server: a sign-up that pays its cost
// and changes the card, a sign-up the balance cannot pay (the token shop opens), the free
// training started (one attempt used, "SampleScene" opened), and the prize detail with its
// pictures and viewer, and the way back.
#include <gtest/gtest.h>

#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/storage/Preferences.h"
#include "tests/e2e/LoginFlowSupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ServerProcess.h"

using namespace loginflow;
using testsupport::ChildProcess;
using testsupport::ProgramRun;

namespace {

// The demo seed's prizes: 1 the free daily training, 2 open for sign-ups (5 tokens, one player
// signed up, the demo account not), 3 running with the demo account signed up.
constexpr int kTreino = 1, kInscricoes = 2, kADecorrer = 3;

// Logs in as a person does and opens the mission list.
std::string ToList() {
    return "wait-scene LoginScene 20\n"
           "wait 0.5\n"
           "type inputEmail " +
           std::string(kDemoEmail) + "\n" + "type inputPassword " + kDemoPassword + "\n" +
           "click btnLogin\n"
           "wait-scene MainMenuScene 20\n"
           "click btnJogar\n"
           "wait-scene JogarScene 10\n";
}
std::string Card(int id) {
    return "Card_" + std::to_string(id);
}

std::string LocalText(long long secondsFromNow) {
    std::time_t t = std::time(nullptr) + secondsFromNow;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

class MissionFlowTest : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(server.Started()) << server.Error(); }
    ProgramRun Run(const std::string& script) {
        ProgramRun run = RunGame(server.BaseUrl(), data, script, dir.File("ui.json"));
        EXPECT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run;
    }
    int Tokens() {
        DataDirStores stores(data);
        return stores.Prefs().GetInt("numero_tokens", -1);
    }

    testsupport::ServerProcess server;
    testsupport::TempDir dir;
    std::string data = dir.File("data");
};

TEST_F(MissionFlowTest, ASignUpPaysItsCostAndTheCardShowsThePlayerSignedUp) {
    Run(ToList() + "wait-text-in " + Card(kInscricoes) + " 10 Inscrever\nquit\n");
    int before = Tokens();
    ASSERT_GT(before, 5);
    std::string c = Card(kInscricoes);
    // The card lies below the list's first screen: the player swipes down to it first.
    Run(ToList() + "wait-text-in " + c + " 10 Inscritos: 1 / 3 mínimo\n" + "scroll-to " + c +
        " 20\n" + "wait-usable " + c + "/btnAcao 10\n" + "click " + c + "/btnAcao\n" + "click " +
        c + "/btnConfirmarAcao\n" + "wait-text-in " + c + " 10 *** Inscrito ***\n" +
        "wait-text-in " + c + " 2 Inscritos: 2 / 3 mínimo\n" +
        "expect-text Os seus tokens: " + std::to_string(before - 5) + "\n" + "quit\n");
    EXPECT_EQ(Tokens(), before - 5);
    // The server kept it: the next visit shows the card signed up, its button spent.
    Run(ToList() + "wait-text-in " + c + " 10 *** Inscrito ***\n" + "wait-text-in " + c +
        " 2 Inscrito\n" + "quit\n");
}

// The game on a device set to a zone of UTC+3:12, against a server in the test machine's zone:
// the running prize's card counts down to its end on the server's time, where the device's own
// clock would show 3 h 12 min less (and void a mission the server still counts).
TEST_F(MissionFlowTest, ACardCountsDownOnTheServersTimeWhateverTheDevicesZone) {
    httplib::Client http("127.0.0.1", server.Port());
    std::string termino;
    for (const auto& p :
         Answer(http.Get("/api/get_premios.php")).value("premios", nlohmann::json::array()))
        if (p.value("id_premio", 0) == kADecorrer) termino = p.value("data_termino", "");
    std::tm end{};
    ASSERT_NE(strptime(termino.c_str(), "%Y-%m-%d %H:%M:%S", &end), nullptr) << termino;
    end.tm_isdst = -1;
    const std::time_t endsAt = std::mktime(&end);  // the server's zone is this process's

    const char* zone = std::getenv("TZ");
    std::string kept = zone ? zone : "";
    setenv("TZ", "<+0312>-3:12", 1);
    ProgramRun run =
        Run(ToList() + "wait-text-in " + Card(kADecorrer) + " 10 Termina dentro de: \nquit\n");
    if (zone)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    long long left = static_cast<long long>(endsAt - std::time(nullptr));

    // "Termina dentro de: [N dia(s) ]hh:mm:ss" on the card, from the UI the program left.
    std::string dump = ChildProcess::ReadFile(dir.File("ui.json"));
    size_t card = dump.find("\"" + Card(kADecorrer) + "\"");
    ASSERT_NE(card, std::string::npos);
    const std::string label = "Termina dentro de: ";
    size_t at = dump.find(label, card);
    ASSERT_NE(at, std::string::npos) << dump.substr(card, 2000);
    const char* value = dump.c_str() + at + label.size();
    if (std::strncmp(value, "<color=#", 8) == 0) value += 15;  // "<color=#RRGGBB>"
    int d = 0, h = 0, m = 0, sec = 0;
    if (std::sscanf(value, "%d:%d:%d", &h, &m, &sec) != 3 || value[2] != ':') {
        char unidade[8] = {};
        ASSERT_EQ(std::sscanf(value, "%d %7s %d:%d:%d", &d, unidade, &h, &m, &sec), 5)
            << dump.substr(at, 80);
    }
    long long shown = ((d * 24LL + h) * 60 + m) * 60 + sec;
    EXPECT_NEAR(double(shown), double(left), 30.0) << dump.substr(at, 80);
}

TEST_F(MissionFlowTest, ASignUpTheBalanceCannotPayOpensTheTokenShop) {
    ASSERT_EQ(
        server.Admin({"add-prize", "--nome", "Iate", "--inicio", LocalText(2 * 86400), "--fim",
                      LocalText(3 * 86400), "--custo", "99999", "--minimo", "1", "--valor", "1"}),
        0)
        << server.Output();
    // The new prize's id, as the catalogue lists it.
    httplib::Client client("127.0.0.1", server.Port());
    auto res = client.Get("/api/get_premios.php");
    ASSERT_TRUE(res);
    size_t at = res->body.find("\"nome_premio\":\"Iate\"");
    ASSERT_NE(at, std::string::npos) << res->body;
    size_t idAt = res->body.rfind("\"id_premio\":", at);
    int id = std::stoi(res->body.substr(idAt + 12));
    std::string c = Card(id);
    // The new prize comes last in the list: the player swipes down to it first.
    Run(ToList() + "scroll-to " + c + " 20\n" + "wait-text-in " + c + " 10 Inscrever\n" +
        "wait-usable " + c + "/btnAcao 10\n" + "click " + c + "/btnAcao\n" + "click " + c +
        "/btnConfirmarAcao\n" + "wait-scene ComprarTokensScene 10\n" + "quit\n");
}

TEST_F(MissionFlowTest, TheFreeTrainingUsesOneAttemptAndOpensTheGame) {
    std::string c = Card(kTreino);
    Run(ToList() + "wait-text-in " + c + " 10 Tentativas restantes hoje: 8\n" + "wait-usable " + c +
        "/btnAcao 10\n" + "click " + c + "/btnAcao\n" + "click " + c + "/btnConfirmarAcao\n" +
        "wait-scene SampleScene 15\n" + "quit\n");
    {
        DataDirStores stores(data);
        auto& prefs = stores.Prefs();
        EXPECT_EQ(prefs.GetInt("premio_atual_id"), kTreino);
        EXPECT_EQ(prefs.GetInt("premio_atual_custo_tokens", -1), 0);
        EXPECT_FALSE(prefs.GetString("premio_atual_data_termino").empty());
    }
    Run(ToList() + "wait-text-in " + c + " 10 Tentativas restantes hoje: 7\n" + "quit\n");
}

TEST_F(MissionFlowTest, ThePrizeDetailShowsItsPicturesOpensTheViewerAndReturns) {
    std::string c = Card(kADecorrer);
    Run(ToList() + "scroll-to " + c + " 20\n" + "wait-usable " + c + "/btnDetalhes 10\n" +
        "click " + c + "/btnDetalhes\n" + "wait-scene DetalhesPremioScene 10\n" +
        "wait-text 10 Consola portátil\n" + "expect-text Custo de tokens: 10\n" + "wait 2\n" +
        "click imgGrande\n" + "wait-text-in ImageViewerPopup 10 >\n" +
        "click ImageViewerPopup/btnNext\n" + "wait-text-in ImageViewerPopup 2 <\n" +
        "click ImageViewerPopup/btnFechar\n" + "click btnVoltar\n" + "wait-scene JogarScene 10\n" +
        "quit\n");
}

}  // namespace
