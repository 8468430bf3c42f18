// agente-server killed with -9 in the middle of bursts of sign-ups, logins and purchases leaves a
// database that passes `agente-server check`: SQLite's integrity check, each balance equal to its
// ledger, one sign-up per player and prize, one result per session, one credit per captured
// order. Round after round on the same database, as a crash-and-restart would.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/ChildServer.h"

namespace agente::server::test {
namespace {

// One client's burst until the server stops answering: sign-ups one after another, or a new
// account, its login, then purchases paid and captured.
void Burst(int port, int who, int round, std::atomic<bool>& stop, std::atomic<int>& captured) {
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(2);
    c.set_read_timeout(5);
    auto json = [](const httplib::Result& r) {
        return r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
    };
    std::string email = "k" + std::to_string(round) + "x" + std::to_string(who) + "@t.pt";
    std::string nick = "K" + std::to_string(round) + "x" + std::to_string(who);
    // Half the clients sign up new accounts for as long as the server lives.
    for (int n = 0; who % 2 == 1 && !stop; ++n) {
        std::string tag =
            std::to_string(round) + "x" + std::to_string(who) + "n" + std::to_string(n);
        auto made =
            json(c.Post("/api/register.php", httplib::Params{{"nome", "Kill"},
                                                             {"nickname", "N" + tag},
                                                             {"email", "n" + tag + "@t.pt"},
                                                             {"password", "segredo123"},
                                                             {"data_nascimento", "1990-01-01"}}));
        if (!made.is_object()) return;
    }
    json(c.Post("/api/register.php", httplib::Params{{"nome", "Kill"},
                                                     {"nickname", nick},
                                                     {"email", email},
                                                     {"password", "segredo123"},
                                                     {"data_nascimento", "1990-01-01"}}));
    auto login = json(
        c.Post("/api/login.php", httplib::Params{{"email", email}, {"password", "segredo123"}}));
    if (!login.is_object() || !login.contains("auth_token")) return;
    std::string token = login["auth_token"];
    while (!stop) {
        auto order = json(c.Post("/api/paypal_create_order.php",
                                 httplib::Params{{"auth_token", token}, {"numero_tokens", "3"}}));
        if (!order.is_object() || !order.contains("paypal_order_id")) return;
        std::string id = order["paypal_order_id"];
        if (!c.Post("/api/paypal_checkout.php", httplib::Params{{"order_id", id}})) return;
        // The capture sent twice: the order is credited once.
        for (int i = 0; i < 2; ++i) {
            auto cap =
                json(c.Post("/api/paypal_capture_order.php",
                            httplib::Params{{"auth_token", token}, {"paypal_order_id", id}}));
            if (!cap.is_object()) return;
            if (i == 0 && cap.value("ok", false)) ++captured;
        }
    }
}

TEST(ServerKill, EveryKillLeavesADatabaseThatPassesTheCheck) {
    std::string dir = std::filesystem::temp_directory_path() / "agente-server-kill-XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string db = dir + "/server.db";
    std::mt19937 random(4242);
    constexpr int kRounds = 6, kClients = 8;
    int kills = 0, passed = 0;
    std::atomic<int> captured{0};
    // Thousands of sign-ups come from this one address: its registration limit would refuse
    // most of them, and the later rounds would kill a server that only says no.
    ASSERT_EQ(RunProgram({"admin", "set-config", "limite_registo_endereco", "1000000", "--db", db},
                         dir + "/config.txt"),
              0)
        << ReadFile(dir + "/config.txt");
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ChildServer s;
        ASSERT_TRUE(s.Start(
            {"--port", "0", "--db", db, "--outbox", dir + "/outbox", "--auto-confirm", "--quiet"},
            dir + "/server.log"));
        std::atomic<bool> stop{false};
        std::vector<std::thread> clients;
        for (int who = 0; who < kClients; ++who)
            clients.emplace_back(Burst, s.Port(), who, round, std::ref(stop), std::ref(captured));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500 + random() % 1500));
        s.Kill();
        ++kills;
        stop = true;
        for (auto& t : clients) t.join();

        std::string out = dir + "/check.txt";
        int rc = RunProgram({"check", "--db", db}, out);
        if (rc == 0) ++passed;
        EXPECT_EQ(rc, 0) << ReadFile(out);
    }
    std::printf("server kill loop: %d kills, %d checks passed, %d captures answered\n", kills,
                passed, captured.load());
    EXPECT_GT(captured.load(), 0) << "no purchase went through: the kills hit nothing";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace agente::server::test
