// Secrets stay secret over a whole flow against agente-server: with a known password and the
// session tokens the server hands out, the player logs in, changes the password in the profile,
// logs in again and buys tokens; then no log line of the game, no file of its data directory and
// no line of the server's log holds any of those values in the clear.
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/session/SessionStore.h"
#include "tests/e2e/MenuFlowSupport.h"

using namespace menuflow;

namespace {

constexpr const char* kNewPassword = "Nova-Senha-Secreta-4711";

std::string OrderIdOf(const std::string& checkoutUrl) {
    std::string marker = "order_id=";
    size_t at = checkoutUrl.find(marker);
    return at == std::string::npos
               ? ""
               : httplib::detail::decode_url(checkoutUrl.substr(at + marker.size()), true);
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using SecretsFlowTest = MenuFlow;

TEST_F(SecretsFlowTest, NoPasswordOrSessionTokenIsWrittenInTheClear) {
    std::vector<std::string> secrets = {kDemoPassword, kNewPassword};

    LogInAndReachTheMenu(kDemoEmail, kDemoPassword);
    secrets.push_back(agente::SessionStore(harness.Prefs()).AuthToken());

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
    secrets.push_back(agente::SessionStore(harness.Prefs()).AuthToken());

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

    for (const std::string& secret : secrets) ASSERT_GE(secret.size(), 8u);
    struct Place {
        std::string name;
        std::string text;
    };
    std::vector<Place> places = {{"the game's log", harness.Logs().Text()},
                                 {"the server's log", server.Output()}};
    for (const auto& e : std::filesystem::recursive_directory_iterator(harness.Data().Path()))
        if (e.is_regular_file()) places.push_back({e.path().string(), ReadAll(e.path())});
    ASSERT_GT(places.size(), 2u) << "the data directory holds the game's files";
    for (const Place& p : places) {
        for (size_t i = 0; i < secrets.size(); ++i) {
            SCOPED_TRACE(p.name + ", secret " + std::to_string(i));
            EXPECT_EQ(p.text.find(secrets[i]), std::string::npos);
        }
    }
}

}  // namespace
