// A SQLite database on a read-only file system (a mount namespace of the test's own, where the
// database's folder is mounted again read-only): the server starts, serves reads, and refuses
// every write with the storage envelope instead of refusing to start.
#include <gtest/gtest.h>

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/server/ChildServer.h"
#include "tests/support/TempDir.h"

namespace agente::server::test {
namespace {

TEST(ServerReadOnly, ASqliteFileOnAReadOnlyFileSystemServesReadsAndRefusesWrites) {
    if (std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "no mount namespace here (unshare -m needs CAP_SYS_ADMIN)";
    testsupport::TempDir dir;
    const std::string db = dir.File("server.db");
    // Made, migrated and seeded while writable, then stopped.
    {
        ChildServer writable;
        ASSERT_TRUE(writable.Start({"--port", "0", "--db", db, "--seed", "demo", "--outbox",
                                    dir.File("outbox"), "--quiet"},
                                   dir.File("first.log")))
            << ReadFile(dir.File("first.log"));
        std::string rest;
        ASSERT_EQ(writable.Stop(rest), 0);
    }
    ChildServer server;
    const std::string script =
        "mount --bind \"$D\" \"$D\" && mount -o remount,bind,ro \"$D\" && "
        "exec \"$0\" \"$@\"";
    ASSERT_EQ(setenv("D", dir.Path().c_str(), 1), 0);
    bool started =
        server.Start({"--port", "0", "--db", db, "--outbox", dir.File("outbox")},
                     dir.File("server.log"), kServerBinary, {"unshare", "-m", "sh", "-c", script});
    unsetenv("D");
    ASSERT_TRUE(started) << ReadFile(dir.File("server.log"));
    EXPECT_EQ(server.Get("/api/get_versao.php").value("ok", false), true);
    httplib::Client cli("127.0.0.1", server.Port());
    auto picture = cli.Get("/imagens/treino.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    // A login writes its session: refused whole, as a full disk would be.
    auto login = cli.Post("/api/login.php", httplib::Params{{"email", "demo@agente.local"},
                                                            {"password", "agente123"}});
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 500);
    EXPECT_EQ(nlohmann::json::parse(login->body, nullptr, false).value("msg", ""),
              "Erro interno do servidor. Tente novamente mais tarde.");
    EXPECT_NE(ReadFile(dir.File("server.log")).find("readonly"), std::string::npos);
}

}  // namespace
}  // namespace agente::server::test
