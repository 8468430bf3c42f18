// A token purchase from start to end against agente-server: the demo account logs in, opens the
// shop from the main menu, orders tokens, the test plays the browser on the server's simulated
// checkout page, the game confirms the payment and the balance grows in the shop and the menu.
#include <httplib.h>

#include "tests/e2e/MenuFlowSupport.h"

using namespace menuflow;

namespace {

int Balance(const std::string& label) {
    size_t colon = label.rfind(':');
    return colon == std::string::npos ? -1 : std::atoi(label.c_str() + colon + 1);
}

using ShopFlowTest = MenuFlow;

TEST_F(ShopFlowTest, TokensBoughtThroughTheSimulatedCheckoutReachTheBalance) {
    LogInAndReachTheMenu(kDemoEmail, kDemoPassword);
    int before = Balance(Label("txtTokens"));
    ASSERT_GE(before, 0) << Label("txtTokens");

    Click("btnComprarTokens");
    ASSERT_TRUE(WaitScene("ComprarTokensScene"));
    // The server's price (2.50) in the device's culture.
    ASSERT_TRUE(harness.RunUntil([&] {
        return Label("txtPrecoUnitario") == "Preço de 1 token: 2,50 €";
    })) << Label("txtPrecoUnitario");
    Type("inputNumeroTokens", "4");
    EXPECT_EQ(Label("txtPrecoTotal"), "Preço total: 10,00 €");
    Click("btnComprar");
    ASSERT_TRUE(harness.RunUntil([&] { return !browser.opened.empty(); })) << Label("txtFeedback");
    ASSERT_TRUE(harness.RunUntil([&] {
        return Label("txtFeedback") ==
               "Página de pagamento aberta no navegador. Valor: 10,00 €. Depois de pagar, "
               "carregue em «Confirmar pagamento».";
    })) << Label("txtFeedback");
    const std::string url = browser.opened.at(0);
    ASSERT_EQ(url.rfind(server.BaseUrl() + "/api/paypal_checkout.php?order_id=", 0), 0u) << url;
    std::string order = OrderIdOf(url);
    ASSERT_FALSE(order.empty());

    // Confirmed before paying: the server says so and the order waits.
    Click("btnConfirmarPagamento");
    ASSERT_TRUE(harness.RunUntil([&] {
        return Label("txtFeedback").find("ainda não foi concluído") != std::string::npos;
    })) << Label("txtFeedback");
    ASSERT_NE(Widget<engine::Button>("btnConfirmarPagamento"), nullptr);

    // The browser: the checkout page, then its pay button.
    httplib::Client browserClient("127.0.0.1", server.Port());
    auto page = browserClient.Get(url.substr(server.BaseUrl().size()));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("10.00"), std::string::npos);
    auto paid =
        browserClient.Post("/api/paypal_checkout.php", httplib::Params{{"order_id", order}});
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->status, 200);

    Click("btnConfirmarPagamento");
    std::string expected =
        "Pagamento confirmado com sucesso. Tokens atualizados: " + std::to_string(before + 4);
    ASSERT_TRUE(WaitLabel("txtFeedback", expected)) << Label("txtFeedback");
    EXPECT_EQ(Balance(Label("txtTokensAtuais")), before + 4);
    EXPECT_EQ(Widget<engine::Button>("btnConfirmarPagamento"), nullptr);  // hidden again

    Click("btnVoltar");
    ASSERT_TRUE(WaitScene("MainMenuScene"));
    EXPECT_EQ(Balance(Label("txtTokens")), before + 4);
}

}  // namespace
