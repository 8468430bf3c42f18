// agente-server stopped with SIGTERM while requests are under way: it stops accepting, answers
// every request already sent (also one whose body is still arriving), closes idle keep-alive
// connections, and exits 0 with its database closed.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/ChildServer.h"
#include "tests/server/RawConnection.h"
#include "tests/support/TempDir.h"

namespace agente::server::test {
namespace {

using namespace std::chrono_literals;

class ServerShutdown : public ::testing::Test {
protected:
    testsupport::TempDir dir_{"agente-server-stop"};
};

std::string LoginRequest(const std::string& body) {
    return "POST /api/login.php HTTP/1.1\r\nHost: t\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST_F(ServerShutdown, SigtermAnswersEveryRequestInFlightThenExitsZero) {
    ChildServer s;
    std::string log = dir_.File("server.log");
    ASSERT_TRUE(s.Start({"--port", "0", "--db", dir_.File("server.db"), "--seed", "demo",
                         "--auto-confirm", "--outbox", dir_.File("outbox")},
                        log))
        << s.FirstLine() << ReadFile(log);
    const std::string login = LoginRequest("email=demo%40agente.local&password=agente123");
    constexpr int kLogins = 100;
    // Every connection is accepted and kept alive before the logins go out.
    std::vector<RawConnection> logins;
    auto warm = [&](RawConnection& c) {
        ASSERT_TRUE(c.Connected());
        ASSERT_TRUE(c.Send("GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n"));
        ASSERT_EQ(StatusOf(c.ReadAnswer(10s)), 200);
    };
    for (int i = 0; i < kLogins; ++i) {
        logins.emplace_back(s.Port());
        warm(logins.back());
    }
    RawConnection idle(s.Port());
    warm(idle);
    // A login whose body is only half there when the signal comes.
    RawConnection partial(s.Port());
    warm(partial);
    ASSERT_TRUE(partial.Send(login.substr(0, login.size() - 20)));
    // 100 password checks take the server a good second: all are in flight at the signal.
    for (auto& c : logins) ASSERT_TRUE(c.Send(login));
    std::string rest;
    auto stopped = std::async(std::launch::async, [&] { return s.Stop(rest); });
    // On a loaded machine the signal may take a while to be handled: the log says when the
    // listening socket is closed.
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (ReadFile(log).find("[http] já não aceita ligações novas") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    ASSERT_NE(ReadFile(log).find("[http] já não aceita ligações novas"), std::string::npos)
        << ReadFile(log);
    ASSERT_TRUE(partial.Send(login.substr(login.size() - 20)));
    // No new connection is taken any more.
    RawConnection late(s.Port());
    if (late.Connected()) {
        late.Send("GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n");
        std::string got;
        EXPECT_TRUE(late.ClosedWithin(5s, &got));
        EXPECT_EQ(got, "") << "a connection made after the stop was served";
    }
    int answered = 0;
    for (int i = 0; i <= kLogins; ++i) {
        RawConnection& c = i < kLogins ? logins[i] : partial;
        const std::string which =
            i < kLogins ? "login " + std::to_string(i) : "the half-sent login";
        std::string answer = c.ReadAnswer(60s);
        nlohmann::json j = nlohmann::json::parse(BodyOf(answer), nullptr, false);
        if (StatusOf(answer) == 200 && j.is_object() && j.value("ok", false) &&
            j.contains("auth_token"))
            ++answered;
        else
            ADD_FAILURE() << which << " not answered: " << answer << "\n" << ReadFile(log);
        EXPECT_EQ(HeaderOf(answer, "Connection"), "close") << which;
        EXPECT_TRUE(c.ClosedWithin(5s)) << which;
    }
    EXPECT_EQ(answered, kLogins + 1);
    std::string got;
    EXPECT_TRUE(idle.ClosedWithin(5s, &got));
    EXPECT_EQ(got, "");
    ASSERT_EQ(stopped.wait_for(60s), std::future_status::ready);
    EXPECT_EQ(stopped.get(), 0) << ReadFile(log);
    EXPECT_EQ(rest, "");
}

}  // namespace
}  // namespace agente::server::test
