// The token shop over HTTP: orders priced from the configuration, the simulated checkout page,
// and captures that credit the tokens exactly once, to the order's owner only.
#include <atomic>
#include <thread>

#include "server/domain/Settings.h"
#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

using ServerPayments = ServerFixture;

TEST_P(ServerPayments, AnOrderIsPricedFromTheConfiguredTokenPrice) {
    Player ana = NewPlayer("Ana");
    {
        auto db = App().Context().pool.Acquire();
        ASSERT_TRUE(Settings::Set(*db, "preco_token", "3.5", "2025-01-01 00:00:00"));
    }
    EXPECT_EQ(Get("/api/get_configuracao_app.php").json["preco_token"], "3.50");
    HttpAnswer o =
        Post("/api/paypal_create_order.php", {{"auth_token", ana.token}, {"numero_tokens", "4"}});
    ASSERT_TRUE(o.Ok()) << o.body;
    EXPECT_EQ(o.json["valor_eur"], "14.00");
    EXPECT_EQ(o.json["preco_por_token"], "3.50");
    EXPECT_EQ(o.json["numero_tokens"], 4);
    EXPECT_EQ(o.json["moeda"], "EUR");
    EXPECT_FALSE(o.json["paypal_order_id"].get<std::string>().empty());

    struct Case {
        const char* n;
        const char* msg;
    };
    const Case refusals[] = {{"0", "Tem de comprar pelo menos 1 token."},
                             {"1001", "Não pode comprar mais de 1000 tokens de uma vez."},
                             {"abc", "Número de tokens inválido."},
                             {"", "Número de tokens inválido."}};
    for (const Case& c : refusals)
        EXPECT_EQ(Post("/api/paypal_create_order.php",
                       {{"auth_token", ana.token}, {"numero_tokens", c.n}})
                      .json["msg"],
                  c.msg);
    EXPECT_EQ(Post("/api/paypal_create_order.php", {{"auth_token", ""}, {"numero_tokens", "4"}})
                  .json["msg"],
              "Sessão inválida ou expirada.");
}

TEST_P(ServerPayments, ACaptureCreditsOncePaidAndOnlyForTheOrdersOwner) {
    Player ana = NewPlayer("Ana", 3), rui = NewPlayer("Rui");
    HttpAnswer o =
        Post("/api/paypal_create_order.php", {{"auth_token", ana.token}, {"numero_tokens", "4"}});
    std::string id = o.json["paypal_order_id"];
    auto capture = [&](const Player& p) {
        return Post("/api/paypal_capture_order.php",
                    {{"auth_token", p.token}, {"paypal_order_id", id}});
    };
    HttpAnswer unpaid = capture(ana);
    EXPECT_FALSE(unpaid.Ok());
    EXPECT_NE(unpaid.json["msg"].get<std::string>().find("ainda não foi concluído"),
              std::string::npos);

    HttpAnswer page = Get("/api/paypal_checkout.php?order_id=" + id);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.contentType.find("text/html"), std::string::npos);
    EXPECT_NE(page.body.find("10.00 EUR"), std::string::npos);
    EXPECT_NE(page.body.find("<button"), std::string::npos);
    EXPECT_EQ(Get("/api/paypal_checkout.php?order_id=SIM-NOPE").status, 404);
    HttpAnswer paid = Post("/api/paypal_checkout.php", {{"order_id", id}});
    EXPECT_NE(paid.body.find("Pagamento concluído"), std::string::npos);

    EXPECT_EQ(capture(rui).json["msg"], "Pagamento não encontrado.");
    EXPECT_EQ(Balance(rui.id), 0);

    std::atomic<int> ok{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 10; ++i)
        threads.emplace_back([&] {
            HttpAnswer a = capture(ana);
            if (a.Ok() && a.json["numero_tokens"] == 7) ++ok;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok, 10);
    EXPECT_EQ(Balance(ana.id), 7);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM movimentos_tokens WHERE motivo = 'compra_tokens' AND "
                     "id_usuario = ?",
                     ana.id),
              1);
    EXPECT_EQ(
        Post("/api/paypal_capture_order.php", {{"auth_token", ana.token}, {"paypal_order_id", ""}})
            .json["ok"],
        false);
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerPayments, kBackends, BackendName);

}  // namespace
}  // namespace agente::server::test
