// Two agente-server processes on one database count one set of attempts: wrong passwords spread
// over both lock the account on both, with the default limit, on SQLite and on PostgreSQL.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server/domain/RateLimiter.h"
#include "tests/server/ChildServer.h"
#include "tests/server/PgTestCluster.h"
#include "tests/support/TempDir.h"

namespace agente::server::test {
namespace {

// Runs the same scenario twice, first on a SQLite file and then on a PostgreSQL database, each
// time with two fresh server processes sharing that database. One process registers the account,
// ten wrong logins alternate between the two, and then each must refuse both a wrong and the right
// password. A count kept in process memory would stand at five on each side and fail the last
// loop.
TEST(ServerRateLimitProcesses, WrongPasswordsSpreadOverTwoProcessesLockTheAccountOnBoth) {
    testsupport::TempDir dir("agente-limits");
    std::string error;
    std::string pgUrl = PgTestCluster::NewDatabase(error);
    ASSERT_FALSE(pgUrl.empty()) << error;
    for (const std::string& db : {dir.File("server.db"), pgUrl}) {
        SCOPED_TRACE(db);
        std::vector<std::unique_ptr<ChildServer>> servers;
        for (int i = 0; i < 2; ++i) {
            servers.push_back(std::make_unique<ChildServer>());
            std::string n = std::to_string(i);
            // Both processes get the same --db, while the outbox and log names carry the index so
            // that neither writes over the other's files.
            ASSERT_TRUE(servers[i]->Start({"--port", "0", "--db", db, "--quiet", "--auto-confirm",
                                           "--outbox", dir.File("outbox" + n)},
                                          dir.File("server" + n + ".log")))
                << ReadFile(dir.File("server" + n + ".log"));
        }
        auto made = servers[0]->Post("/api/register.php", {{"nome", "Ana"},
                                                           {"nickname", "Ana"},
                                                           {"email", "ana@t.pt"},
                                                           {"password", "segredo123"},
                                                           {"data_nascimento", "1990-01-01"}});
        ASSERT_EQ(made.value("ok", false), true) << made.dump();
        auto login = [&](int server, const char* password) {
            return servers[server]->Post("/api/login.php",
                                         {{"email", "ana@t.pt"}, {"password", password}});
        };
        // The default limit, in turns: each process alone has seen only half of them.
        constexpr int kDefaultLimit = 10;
        // Even attempts go to process 0 and odd ones to process 1, five each. All ten must still
        // get the ordinary wrong-password answer, as the limit refuses only what comes after them.
        for (int i = 0; i < kDefaultLimit; ++i)
            EXPECT_EQ(login(i % 2, "errada-123").value("msg", ""), "Email ou password incorretos.")
                << i;
        for (int s = 0; s < 2; ++s) {
            EXPECT_EQ(login(s, "errada-123").value("msg", ""), RateLimiter::kTooManyAttempts);
            EXPECT_EQ(login(s, "segredo123").value("msg", ""), RateLimiter::kTooManyAttempts);
        }
    }
    // The servers vector belongs to the loop body, so its ChildServer objects are destroyed before
    // this drop. PostgreSQL normally refuses to drop a database that still has sessions.
    PgTestCluster::DropDatabase(pgUrl);
}

}  // namespace
}  // namespace agente::server::test
