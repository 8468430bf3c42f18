// `agente-server backup` on a live SQLite database: copies taken while players buy tokens
// pass `agente-server check` and hold what was committed; the copy is private (0600); an
// existing file, a missing database and a PostgreSQL URL are refused without writing anything.
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "server/storage/SqliteConnection.h"
#include "tests/server/ChildServer.h"
#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

using ServerBackup = ServerFixture;

// The copy under its own name, as an operator types it; `asAdmin` takes the admin form.
int Backup(const std::string& copy, const std::string& db, const std::string& output,
           bool asAdmin = false) {
    if (asAdmin) return RunProgram({"admin", "backup", copy, "--db", db}, output);
    return RunProgram({"backup", copy, "--db", db}, output);
}

// Waits up to ten seconds for `done`; false when it never came.
template <class Done>
bool WaitFor(Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// One number read from a copy.
int64_t CountIn(const std::string& file, const char* sql) {
    auto db = SqliteConnection::Open(file, nullptr);
    if (!db) return -1;
    Statement& st = (*db)->Prepare(sql);
    int64_t n = st.Step() ? st.Int(0) : -1;
    st.Reset();
    return n;
}

TEST_P(ServerBackup, CopiesTakenWhilePlayersBuyPassTheCheckAndArePrivate) {
    const std::string db = options_.db, out = Dir() + "/backup.txt";
    std::vector<Player> players;
    for (int i = 0; i < 4; ++i) players.push_back(NewPlayer("Comprador" + std::to_string(i)));

    // Purchases paid and captured, without a pause, for as long as the copies are taken.
    std::atomic<bool> stop{false};
    std::atomic<int> captured{0};
    std::vector<std::thread> buyers;
    for (const Player& p : players)
        buyers.emplace_back([&, p] {
            while (!stop) {
                HttpAnswer order = Post("/api/paypal_create_order.php",
                                        {{"auth_token", p.token}, {"numero_tokens", "3"}});
                std::string id = order.json.value("paypal_order_id", "");
                if (id.empty()) break;
                Post("/api/paypal_checkout.php", {{"order_id", id}});
                if (Post("/api/paypal_capture_order.php",
                         {{"auth_token", p.token}, {"paypal_order_id", id}})
                        .Ok())
                    ++captured;
            }
        });
    EXPECT_TRUE(WaitFor([&] { return captured >= 20; })) << "no purchase went through";

    std::vector<std::string> copies;
    for (int i = 0; i < 3; ++i) {
        std::string copy = Dir() + "/copia" + std::to_string(i) + ".db";
        int before = captured;
        EXPECT_EQ(Backup(copy, db, out), 0) << ReadFile(out);
        copies.push_back(copy);
        // The purchases went on while the copy was taken.
        EXPECT_TRUE(WaitFor([&] { return captured >= before + 5; }));
    }
    stop = true;
    for (auto& b : buyers) b.join();

    int64_t previous = 0;
    for (const std::string& copy : copies) {
        SCOPED_TRACE(copy);
        struct stat st {};
        ASSERT_EQ(stat(copy.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // Balances equal to their ledgers, one credit per captured order: one moment's state.
        EXPECT_EQ(RunProgram({"check", "--db", copy}, out), 0) << ReadFile(out);
        int64_t credited =
            CountIn(copy, "SELECT COUNT(*) FROM encomendas WHERE estado = 'capturada'");
        EXPECT_GT(credited, previous);
        previous = credited;
        EXPECT_EQ(CountIn(copy, "SELECT COUNT(*) FROM utilizadores"), 4);
    }
    EXPECT_LE(previous,
              Scalar("SELECT COUNT(*) FROM encomendas WHERE estado = 'capturada' AND 1 = ?", 1));
}

TEST_P(ServerBackup, RefusesToOverwriteAFileAndCopiesNoPostgresDatabase) {
    const std::string db = options_.db, out = Dir() + "/backup.txt";
    const std::string copy = Dir() + "/copia.db";
    ASSERT_EQ(Backup(copy, db, out, /*asAdmin=*/true), 0) << ReadFile(out);
    std::string first = ReadFile(copy);
    { std::ofstream(Dir() + "/antiga.db-wal") << "wal"; }
    NewPlayer("Depois");

    struct Case {
        const char* name;
        std::string copy, db;
        const char* says;
        bool fileExists;  // the target was there before (and is left as it was)
    };
    const Case cases[] = {
        {"ficheiro que já existe", copy, db, "já existe", true},
        {"base de dados que não existe", Dir() + "/outra.db", Dir() + "/nao-existe.db",
         "não foi possível abrir", false},
        {"diário de outra base de dados", Dir() + "/antiga.db", db, "restos", false},
        {"PostgreSQL", Dir() + "/pg.dump", "postgresql://agente@127.0.0.1:1/agente", "pg_dump",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Backup(c.copy, c.db, out), 1);
        EXPECT_NE(ReadFile(out).find(c.says), std::string::npos) << ReadFile(out);
        EXPECT_EQ(std::filesystem::exists(c.copy), c.fileExists);
    }
    EXPECT_EQ(ReadFile(copy), first);
    EXPECT_FALSE(std::filesystem::exists(Dir() + "/nao-existe.db"));
}

// A copy of a SQLite file: the PostgreSQL backend has its own tools (the refusal is tested above).
INSTANTIATE_TEST_SUITE_P(Storage, ServerBackup, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace agente::server::test
