// Endpoint URLs as the frame sends them: a client's endpoint path resolved with the run's
// settings (the endpoint's own setting first, then "server_url"), a query after the path kept,
// and a whole URL left as it is.
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "game/net/ServerConfig.h"

namespace {

using agente::ServerConfig;

TEST(ServerConfigTest, EndpointPathsResolveWithTheRunsSettings) {
    engine::Settings settings;
    ServerConfig::DeclareSettings(settings);
    ASSERT_TRUE(settings.Set(ServerConfig::kServerUrlSetting, "http://127.0.0.1:9/").ok);
    ASSERT_TRUE(settings.Set("url.paypal_checkout", "https://pagamentos.example/checkout").ok);
    const struct {
        const char* kept;
        const char* sent;
    } cases[] = {
        {"/api/login.php", "http://127.0.0.1:9/api/login.php"},
        {"/api/paypal_checkout.php?order_id=", "https://pagamentos.example/checkout?order_id="},
        {"/api/paypal_checkout.php", "https://pagamentos.example/checkout"},
        {"https://outro.example/api/login.php", "https://outro.example/api/login.php"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerConfig::ResolveUrl(settings, c.kept), c.sent) << c.kept;

    // Another run's table: its own base URL.
    engine::Settings other;
    ServerConfig::DeclareSettings(other);
    ASSERT_TRUE(other.Set(ServerConfig::kServerUrlSetting, "https://jogo.example").ok);
    EXPECT_EQ(ServerConfig::ResolveUrl(other, "/api/login.php"),
              "https://jogo.example/api/login.php");
}

}  // namespace
