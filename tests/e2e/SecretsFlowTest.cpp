// Secrets stay secret over a whole flow against agente-server: with a known password and the
// session tokens the server hands out, the player logs in, changes the password in the profile,
// logs in again, buys tokens, then plays the daily training from its card and finishes it while
// the server cannot be reached; the result waits on the device and the next login delivers it.
// No log line of the game, no file of its data directory (the pending record's too, while it
// waits), no line of the server's log and nothing in its database holds any password, login token
// or mission session token in the clear.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "game/missions/MissionCardUI.h"
#include "game/net/ServerConfig.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaPopupController.h"
#include "game/session/SessionStore.h"
#include "tests/e2e/LoginFlowSupport.h"
#include "tests/e2e/MenuFlowSupport.h"
#include "tests/support/GameplayActions.h"

using namespace menuflow;

namespace {

constexpr const char* kNewPassword = "Nova-Senha-Secreta-4711";

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Place {
    std::string name;
    std::string text;
};

// The game's log, the server's log and database, and every file of the game's data directory,
// as they are now.
std::vector<Place> PlacesOf(testsupport::GameHarness& harness,
                            const testsupport::ServerProcess& server) {
    std::vector<Place> places = {{"the game's log", harness.Logs().Text()},
                                 {"the server's log", server.Output()}};
    for (const char* suffix : {"", "-wal"})
        if (std::filesystem::exists(server.DbPath() + suffix))
            places.push_back(
                {"the server's database" + std::string(suffix), ReadAll(server.DbPath() + suffix)});
    for (const auto& e : std::filesystem::recursive_directory_iterator(harness.Data().Path()))
        if (e.is_regular_file()) places.push_back({e.path().string(), ReadAll(e.path())});
    EXPECT_GT(places.size(), 3u) << "the server's database and the game's files";
    return places;
}

struct Secret {
    std::string what;
    std::string value;
};

void ExpectNoSecretIn(const std::vector<Place>& places, const std::vector<Secret>& secrets) {
    for (const Secret& secret : secrets) ASSERT_GE(secret.value.size(), 8u) << secret.what;
    for (const Place& p : places)
        for (const Secret& secret : secrets)
            EXPECT_EQ(p.text.find(secret.value), std::string::npos)
                << secret.what << " in the clear in " << p.name;
}

// An address on this machine where nothing listens: a port the system just gave and took back.
std::string UnreachableUrl() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                 getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0;
    if (fd >= 0) close(fd);
    EXPECT_TRUE(bound);
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
}

class SecretsFlowTest : public MenuFlow {
protected:
    // Its mission is flown at the harness's pace and answered by the bank's key: the plain
    // protocol. A fair mission's record is searched for the session token by its own tests.
    SecretsFlowTest() : MenuFlow(testsupport::ServerProcess::Scoring::Client) {}

    ~SecretsFlowTest() override {
        agente::MissionState::Of(harness.Services()).MissaoAtiva =
            agente::MissionState::Of(harness.Services()).PerguntaAberta =
                agente::MissionState::Of(harness.Services()).MissaoTerminada = false;
    }
};

TEST_F(SecretsFlowTest, NoPasswordOrSessionTokenIsWrittenInTheClear) {
    // The game's clock reads the server's: the daily training is running now.
    harness.Clock().Set(engine::SystemWallClock().LocalNow());
    std::vector<Secret> secrets = {{"the first password", kDemoPassword},
                                   {"the new password", kNewPassword}};

    LogInAndReachTheMenu(kDemoEmail, kDemoPassword);
    secrets.push_back(
        {"the first login's token", agente::SessionStore(harness.Prefs()).AuthToken()});

    // The profile: a new password, given with the current one; the game then asks for a login.
    Click("btnPerfil");
    ASSERT_TRUE(WaitScene("PerfilScene"));
    ASSERT_TRUE(WaitLabel("txtEmail", kDemoEmail)) << Label("txtFeedback");
    Type("inputCodigoPostal", "1000-001");
    Type("inputPassword", kNewPassword);
    Type("inputPasswordAtual", kDemoPassword);
    Click("btnGuardar");
    ASSERT_TRUE(WaitScene("LoginScene")) << Label("txtFeedback");
    LogInAndReachTheMenu(kDemoEmail, kNewPassword);
    secrets.push_back(
        {"the second login's token", agente::SessionStore(harness.Prefs()).AuthToken()});

    // A purchase, paid on the server's checkout page and confirmed in the game.
    Click("btnComprarTokens");
    ASSERT_TRUE(WaitScene("ComprarTokensScene"));
    ASSERT_TRUE(harness.RunUntil([&] { return !Label("txtPrecoUnitario").empty(); }));
    Type("inputNumeroTokens", "2");
    Click("btnComprar");
    ASSERT_TRUE(harness.RunUntil([&] { return !browser.opened.empty(); })) << Label("txtFeedback");
    const std::string url = browser.opened.at(0);
    httplib::Client browserClient("127.0.0.1", server.Port());
    auto paid = browserClient.Post("/api/paypal_checkout.php",
                                   httplib::Params{{"order_id", OrderIdOf(url)}});
    ASSERT_TRUE(paid);
    Click("btnConfirmarPagamento");
    ASSERT_TRUE(harness.RunUntil([&] {
        return Label("txtFeedback").find("Pagamento confirmado") != std::string::npos;
    })) << Label("txtFeedback");
    Click("btnVoltar");
    ASSERT_TRUE(WaitScene("MainMenuScene"));

    // The daily training, started from its card as a player starts it.
    Click("btnJogar");
    ASSERT_TRUE(WaitScene("JogarScene"));
    agente::MissionCardUI* card = nullptr;
    ASSERT_TRUE(harness.RunUntil([&] {
        for (agente::MissionCardUI* c : World().FindObjectsOfType<agente::MissionCardUI>())
            if (c->premio && c->premio->EhTreinoGratis() && c->btnAcaoText &&
                c->btnAcaoText->GetText() == "Treinar" && c->btnAcao->IsInteractable())
                card = c;
        return card != nullptr;
    }));
    const int prize = card->premio->id_premio;
    ASSERT_TRUE(card->btnAcao->Click());
    ASSERT_TRUE(card->btnConfirmarAcao && card->btnConfirmarAcao->Click());
    ASSERT_TRUE(WaitScene("SampleScene")) << Label("txtMensagem");
    const std::string sessionToken =
        agente::MissionSessionRuntime::Of(harness.Services()).TokenSessao;
    secrets.push_back({"the mission session's token", sessionToken});

    // Eight UFOs reached and answered, then the finish sent while the server cannot be reached.
    auto* popup = World().FindObjectOfType<agente::PerguntaPopupController>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(harness.RunUntil(
        [&] { return agente::MissionState::Of(harness.Services()).MissaoAtiva; }, 20));
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("UFO " + std::to_string(n));
        testsupport::ReachUfo(harness, 10);
        testsupport::AnswerPopup(harness, popup, n % 3 != 0);
    }
    ASSERT_EQ(popup->txtTitulo->PlainText(), agente::PerguntaPopupController::kTituloConcluida);
    ASSERT_TRUE(harness.Services()
                    .settings.Set(agente::ServerConfig::kServerUrlSetting, UnreachableUrl())
                    .ok);
    ASSERT_TRUE(popup->btnValidar->Click());
    ASSERT_TRUE(harness.RunUntil([&] {
        return popup->txtTitulo->PlainText() == agente::PerguntaPopupController::kTituloPendente;
    })) << popup->txtTitulo->PlainText();
    ASSERT_TRUE(popup->btnValidar->Click());  // "Voltar": back to the login
    ASSERT_TRUE(WaitScene("LoginScene"));
    agente::MissionPendingData pending = agente::MissionPersistence::Load(harness.Prefs());
    ASSERT_TRUE(pending.existeResultadoPendente);
    ASSERT_EQ(pending.tokenSessao.value_or(""), sessionToken);

    // While the result waits on the device, its record is searched with everything else.
    std::vector<Place> waiting = PlacesOf(harness, server);
    bool recordOnDisk = false;
    for (const Place& p : waiting)
        recordOnDisk |= p.text.find(agente::MissionPersistence::kChave) != std::string::npos;
    EXPECT_TRUE(recordOnDisk) << "the pending record is in a file of the data directory";
    ExpectNoSecretIn(waiting, secrets);

    // The server reachable again: the next login delivers the result and opens its ranking.
    ASSERT_TRUE(harness.Services()
                    .settings.Set(agente::ServerConfig::kServerUrlSetting, server.BaseUrl())
                    .ok);
    harness.Step();
    Type("inputEmail", kDemoEmail);
    Type("inputPassword", kNewPassword);
    Click("btnLogin");
    ASSERT_TRUE(WaitScene("ResultadosScene2", 30)) << Label("txtFeedback");
    secrets.push_back(
        {"the third login's token", agente::SessionStore(harness.Prefs()).AuthToken()});
    EXPECT_FALSE(agente::MissionPersistence::Load(harness.Prefs()).existeResultadoPendente);
    httplib::Client http("127.0.0.1", server.Port());
    int demo = harness.Prefs().GetInt(agente::SessionStore::kIdUsuario);
    EXPECT_EQ(loginflow::RankingLinesOf(http, prize, demo).size(), 1u) << "delivered once";

    ExpectNoSecretIn(PlacesOf(harness, server), secrets);
}

}  // namespace
