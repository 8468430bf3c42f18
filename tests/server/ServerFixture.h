// Starts agente-server in-process on 127.0.0.1, port 0, with a fresh database (a SQLite file in a
// temporary folder, or a database of its own on the tests' PostgreSQL cluster: the suites run
// once on each backend), and talks to it over real HTTP. Players can be made quickly (stored
// directly, with a login session) so that tests of other endpoints do not spend time on password
// hashing.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "server/app/ServerApp.h"
#include "tests/support/TempDir.h"

namespace agente::server::test {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct HttpAnswer {
    int status = 0;
    std::string body;
    std::string contentType;
    nlohmann::json json;  // null when the body is not JSON

    bool Ok() const { return json.is_object() && json.value("ok", false); }
};

struct Player {
    int64_t id = 0;
    std::string nickname;
    std::string email;
    std::string token;
};

struct PrizePlan {
    std::string nome = "Prémio de teste";
    long long startsIn = 3600;  // seconds from now (negative: already started)
    long long endsIn = 3 * 86400;
    int64_t custo = 5;
    int64_t minimo = 1;
    int64_t valorCentimos = 10000;
};

enum class Backend { Sqlite, Postgres };

// Instantiates a suite on both backends: INSTANTIATE_TEST_SUITE_P(Storage, Suite, kBackends,
// BackendName).
inline const auto kBackends = ::testing::Values(Backend::Sqlite, Backend::Postgres);
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);
inline void PrintTo(Backend b, std::ostream* os) {
    *os << (b == Backend::Postgres ? "PostgreSQL" : "SQLite");
}

class ServerFixture : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    // Options of the server under test; tests override to change them before SetUp.
    virtual void Configure(ServerOptions& options) { (void)options; }

public:
    HttpAnswer Get(const std::string& pathAndQuery, const std::string& bearer = "");
    HttpAnswer Post(const std::string& path, const Fields& fields, const std::string& bearer = "");
    // The request sent from another source address on loopback (127.0.0.2, ...), as a client
    // on another machine would: the server sees that address as the peer's. `forwardedFor`,
    // when given, is sent as the X-Forwarded-For header (as a proxy, or a forger, would).
    HttpAnswer PostFrom(const std::string& address, const std::string& path, const Fields& fields,
                        const std::string& forwardedFor = "");
    HttpAnswer PostRaw(const std::string& path, const std::string& body,
                       const std::string& contentType = "application/x-www-form-urlencoded");

    // A confirmed player with a login session and `tokens` tokens.
    Player NewPlayer(const std::string& nickname, int64_t tokens = 0);
    int64_t AddPrize(const PrizePlan& plan);
    void AddQuestion(int64_t id, const std::string& region, int right);
    void Advance(long long seconds) { app_->Context().clock.Advance(seconds); }
    // The server's clock moved forward (the fair-play timings are in milliseconds).
    void AdvanceMillis(long long ms) { app_->Context().clock.AdvanceMillis(ms); }
    int64_t Balance(int64_t userId);
    // One number from the database (for checks of stored state).
    int64_t Scalar(const std::string& sql, int64_t arg);
    std::string OutboxText();
    std::vector<std::string> OutboxFiles();

    // Opens a mission session; the token, or empty when refused (the answer in *answer).
    std::string StartMission(const Player& p, int64_t prize, HttpAnswer* answer = nullptr);
    // The finish call with up to eight (question id, answer) slots; missing slots are sent
    // as -1 and "".
    HttpAnswer Finish(const Player& p, int64_t prize, const std::string& sessionToken,
                      const std::vector<std::pair<int64_t, std::string>>& slots,
                      const std::string& certas, const std::string& pontos,
                      const std::string& tempo);

    ServerApp& App() { return *app_; }
    const std::string& Dir() const { return dir_.Path(); }

    testsupport::TempDir dir_{"agente-server-test"};
    std::string pgUrl_;
    ServerOptions options_;
    std::unique_ptr<ServerApp> app_;
};

}  // namespace agente::server::test
