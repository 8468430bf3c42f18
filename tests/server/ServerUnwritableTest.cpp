// A database that takes no more writes (full, or read-only) over HTTP, on both backends: every
// write is refused with the route's envelope and a clear error, nothing is half-written, reads
// go on being served, and writing resumes once the database takes writes again.
#include <functional>
#include <vector>

#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

constexpr const char* kStorageError = "Erro interno do servidor. Tente novamente mais tarde.";
constexpr int kConnections = 3;

class ServerUnwritable : public ServerFixture {
protected:
    void Configure(ServerOptions& options) override { options.dbConnections = kConnections; }

public:
    // Runs `change` on every connection of the server's pool (all idle between requests).
    void OnEveryConnection(const std::function<void(Connection&)>& change) {
        std::vector<ConnectionPool::Lease> leases;
        leases.reserve(kConnections);
        for (int i = 0; i < kConnections; ++i) leases.push_back(App().Context().pool.Acquire());
        for (auto& lease : leases) {
            change(*lease);
            EXPECT_FALSE(lease->HasError()) << lease->ErrorText();
        }
    }
    HttpAnswer NewOrder(const Player& p) {
        return Post("/api/paypal_create_order.php",
                    {{"auth_token", p.token}, {"numero_tokens", "2"}});
    }
    int64_t Count(const std::string& table) {
        return Scalar("SELECT COUNT(*) FROM " + table + " WHERE 1 = ?", 1);
    }
};

bool StorageRefusal(const HttpAnswer& a) {
    return a.status == 500 && a.json.is_object() && a.json.value("ok", true) == false &&
           a.json.value("msg", "") == kStorageError;
}

// The database of every connection refuses writes: a page limit reached (SQLite's "full"),
// or a read-only session.
struct Way {
    const char* name;
    Backend backend;
    bool full;
    std::function<void(Connection&)> stop;
    std::function<void(Connection&)> resume;
};

const std::vector<Way>& Ways() {
    static const std::vector<Way> ways = {
        {"SQLite cheia", Backend::Sqlite, true,
         [](Connection& db) {
             Statement& st = db.Prepare("PRAGMA page_count");
             int64_t pages = st.Step() ? st.Int(0) : 0;
             st.Reset();
             db.Exec(("PRAGMA max_page_count = " + std::to_string(pages)).c_str());
         },
         [](Connection& db) { db.Exec("PRAGMA max_page_count = 1073741823"); }},
        {"SQLite só de leitura", Backend::Sqlite, false,
         [](Connection& db) { db.Exec("PRAGMA query_only = 1"); },
         [](Connection& db) { db.Exec("PRAGMA query_only = 0"); }},
        {"PostgreSQL só de leitura", Backend::Postgres, false,
         [](Connection& db) { db.Exec("SET default_transaction_read_only = on"); },
         [](Connection& db) { db.Exec("SET default_transaction_read_only = off"); }},
    };
    return ways;
}

TEST_P(ServerUnwritable, WritesAreRefusedWholeReadsGoOnAndWritingResumes) {
    for (const Way& way : Ways()) {
        if (way.backend != GetParam()) continue;
        SCOPED_TRACE(way.name);
        Player ana = NewPlayer("Ana" + std::to_string(Count("utilizadores")), 10);
        int64_t prize = AddPrize({});
        // Today's free prize exists before: making it is a write.
        ASSERT_EQ(Get("/api/get_premios.php").status, 200);
        const int64_t ordersBefore = Count("encomendas");

        OnEveryConnection(way.stop);
        HttpAnswer refused;
        int accepted = 0;
        if (way.full) {
            // The pages left are filled by orders until one needs a page more.
            for (int i = 0; i < 2000; ++i) {
                refused = NewOrder(ana);
                if (!refused.Ok()) break;
                ++accepted;
            }
        } else {
            refused = NewOrder(ana);
        }
        EXPECT_TRUE(StorageRefusal(refused)) << refused.body;
        // Each order is the order and its payment, written together or not at all.
        EXPECT_EQ(Count("encomendas"), ordersBefore + accepted);
        EXPECT_EQ(Count("encomendas"), Count("pagamentos_simulados"));

        if (!way.full) {
            // With no page needed at all, every other write is refused whole too.
            HttpAnswer signup =
                Post("/api/inscrever_missao.php",
                     {{"auth_token", ana.token}, {"id_premio", std::to_string(prize)}});
            EXPECT_TRUE(StorageRefusal(signup)) << signup.body;
            EXPECT_EQ(Balance(ana.id), 10);
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM inscricoes WHERE id_usuario = ?", ana.id), 0);
            HttpAnswer reg = Post("/api/register.php", {{"nome", "Nova"},
                                                        {"nickname", "Nova"},
                                                        {"email", "nova@teste.pt"},
                                                        {"password", "segredo123"},
                                                        {"data_nascimento", "1990-01-01"}});
            EXPECT_TRUE(StorageRefusal(reg)) << reg.body;
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM utilizadores WHERE email = 'nova@teste.pt' "
                             "AND 1 = ?",
                             1),
                      0);
            HttpAnswer login =
                Post("/api/login.php", {{"email", "ninguem@teste.pt"}, {"password", "x-y-z-123"}});
            EXPECT_TRUE(StorageRefusal(login)) << login.body;
            // A session last renewed minutes ago cannot be renewed now: it is still accepted.
            Advance(120);
        }
        // Reads are served all along.
        EXPECT_EQ(Get("/api/get_versao.php").json.value("ok", false), true);
        EXPECT_EQ(Get("/api/get_premios.php").status, 200);
        HttpAnswer perfil = Get("/api/get_perfil.php", ana.token);
        EXPECT_EQ(perfil.json.value("ok", false), true) << perfil.body;

        OnEveryConnection(way.resume);
        EXPECT_TRUE(NewOrder(ana).Ok());
        EXPECT_EQ(Post("/api/inscrever_missao.php",
                       {{"auth_token", ana.token}, {"id_premio", std::to_string(prize)}})
                      .json.value("ok", false),
                  true);
        EXPECT_EQ(Balance(ana.id), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerUnwritable, kBackends, BackendName);

}  // namespace
}  // namespace agente::server::test
