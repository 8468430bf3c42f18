// agente-server behind nginx configured as server/README.md shows: the game's routes and pictures
// are served through it from several processes, the rate limits see the client's address (the
// server trusts the proxy), nothing outside the example's locations reaches a server, and
// requests whose framing is ambiguous are refused on the way, never split into two.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/server/ChildServer.h"
#include "tests/server/NginxFixture.h"
#include "tests/server/RawConnection.h"
#include "tests/server/SmugglingCases.h"
#include "tests/support/TempDir.h"

namespace agente::server::test {
namespace {

class BehindNginx : public ::testing::Test {
protected:
    void SetUp() override {
        if (NginxFixture::Binary().empty()) GTEST_SKIP() << "nginx is not installed";
        std::vector<int> ports;
        for (int i = 0; i < 2; ++i) {
            servers_.push_back(std::make_unique<ChildServer>());
            std::string n = std::to_string(i);
            // One SQLite file each: this checks the proxy, not the sharing of a database.
            ASSERT_TRUE(
                servers_.back()->Start({"--port", "0", "--db", dir_.File("server" + n + ".db"),
                                        "--seed", "demo", "--auto-confirm", "--outbox",
                                        dir_.File("outbox" + n), "--trusted-proxy", "127.0.0.1"},
                                       dir_.File("server" + n + ".log")))
                << ReadFile(dir_.File("server" + n + ".log"));
            ports.push_back(servers_.back()->Port());
        }
        std::string error;
        ASSERT_TRUE(nginx_.Start(ports, error)) << error;
    }

    httplib::Client Proxy() {
        httplib::Client c("127.0.0.1", nginx_.Port());
        c.set_read_timeout(10, 0);
        return c;
    }

    testsupport::TempDir dir_;
    std::vector<std::unique_ptr<ChildServer>> servers_;
    NginxFixture nginx_;
};

TEST_F(BehindNginx, RoutesAndPicturesAreServedThroughTheReadmeExample) {
    auto proxy = Proxy();
    // Round robin: each server answers some of them.
    for (int i = 0; i < 4; ++i) {
        auto r = proxy.Get("/api/get_versao.php");
        ASSERT_TRUE(r) << nginx_.ErrorLog();
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(nlohmann::json::parse(r->body, nullptr, false).value("ok", false), true);
    }
    auto login = proxy.Post("/api/login.php", httplib::Params{{"email", "demo@agente.local"},
                                                              {"password", "agente123"}});
    ASSERT_TRUE(login);
    EXPECT_EQ(nlohmann::json::parse(login->body, nullptr, false).value("ok", false), true)
        << login->body;
    auto picture = proxy.Get("/imagens/treino.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->body.substr(1, 3), "PNG");
    // Outside /api/ and /imagens/ nginx answers by itself.
    auto other = proxy.Get("/admin");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
    EXPECT_EQ(other->body.find("\"ok\""), std::string::npos);
}

// Behind the trusted proxy each client address has its own failed-login budget: the forwarded
// address is counted, so one client's lock does not lock the proxy's other clients.
TEST_F(BehindNginx, TheRateLimitsCountTheForwardedClientAddress) {
    for (size_t i = 0; i < servers_.size(); ++i)
        ASSERT_EQ(RunProgram({"admin", "set-config", "limite_login_endereco", "2", "--db",
                              dir_.File("server" + std::to_string(i) + ".db")},
                             dir_.File("admin.log")),
                  0)
            << ReadFile(dir_.File("admin.log"));
    auto proxy = Proxy();
    auto failAs = [&](const std::string& client) {
        httplib::Headers h{{"X-Forwarded-For", client}};
        auto r = proxy.Post(
            "/api/login.php", h,
            httplib::Params{{"email", "ninguem@agente.local"}, {"password", "x12345678"}});
        return r ? nlohmann::json::parse(r->body, nullptr, false).value("msg", "") : "";
    };
    // Four failures from one client: each server counts two and then refuses.
    std::string last;
    for (int i = 0; i < 6; ++i) last = failAs("203.0.113.7");
    EXPECT_NE(last.find("Demasiadas tentativas"), std::string::npos) << last;
    // Another client behind the same proxy is not locked.
    EXPECT_EQ(failAs("203.0.113.8").find("Demasiadas tentativas"), std::string::npos);
}

// The framings the server refuses, sent through the proxy: each is refused (by nginx or by the
// server behind it) and the connection closes, so the bytes after the first request never run
// as a second one. The one framing nginx reads itself (bare line feeds in chunk lines) reaches
// the server as the two requests the client wrote, each with its length: nginx and the server
// agree on where each ends, which is what smuggling needs them not to.
TEST_F(BehindNginx, AmbiguousFramingIsRefusedAndClosedThroughTheProxy) {
    for (const SmugglingCase& c : SmugglingCases("token-de-teste")) {
        SCOPED_TRACE(c.name);
        RawConnection conn(nginx_.Port());
        ASSERT_TRUE(conn.Connected());
        conn.Send(c.request);
        std::string answer = conn.ReadAnswer(std::chrono::seconds(5));
        std::string rest;
        if (c.viaNginx == 0) {
            // The logout without a session, then the profile refused for the unknown token:
            // two answers of the game's envelope, from the server.
            EXPECT_EQ(StatusOf(answer), 200) << answer.substr(0, 300);
            std::string second = conn.ReadAnswer(std::chrono::seconds(5));
            EXPECT_EQ(nlohmann::json::parse(BodyOf(second), nullptr, false).value("msg", ""),
                      "Sessão inválida ou expirada.")
                << second.substr(0, 300);
            std::printf("  %-45s -> %d, then %d (nginx reads the chunks itself)\n", c.name,
                        StatusOf(answer), StatusOf(second));
            continue;
        }
        EXPECT_EQ(StatusOf(answer), c.viaNginx) << answer.substr(0, 300);
        EXPECT_TRUE(conn.ClosedWithin(std::chrono::seconds(3), &rest));
        EXPECT_EQ(rest.find("HTTP/1."), std::string::npos) << "a second answer came: " << rest;
        std::printf("  %-45s -> %d, %s\n", c.name, StatusOf(answer),
                    rest.empty() ? "closed" : "more came");
    }
}

}  // namespace
}  // namespace agente::server::test
