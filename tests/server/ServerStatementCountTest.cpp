// What the hot routes cost in statements sent to the database: each one a round trip on
// PostgreSQL, where a request's time is mostly waiting for them. Each route is held to the count
// it has now, so that a change that adds a follow-up read to one of them fails here.
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "server/core/ServerLog.h"
#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

class ServerStatementCount : public ServerFixture {
protected:
    void Configure(ServerOptions& options) override { options.autoConfirm = true; }

    // The statements one request sent: the pool adds up each lease when it is given back,
    // which is before the answer leaves the server.
    uint64_t Count(const std::function<HttpAnswer()>& request) {
        uint64_t before = App().Context().pool.StatementsRun();
        HttpAnswer a = request();
        EXPECT_TRUE(a.Ok()) << a.body;
        return App().Context().pool.StatementsRun() - before;
    }
};

TEST_P(ServerStatementCount, EachHotRouteSendsItsCountedStatements) {
    for (int64_t q = 1; q <= 8; ++q) AddQuestion(q, "Europa", 1);
    Player ana = NewPlayer("Ana", 50);
    Player rui = NewPlayer("Rui", 50);
    int64_t treino = Get("/api/gerar_premio_gratis_diario.php").json["id_premio"];
    int64_t paid = AddPrize({});
    ASSERT_TRUE(Post("/api/inscrever_missao.php",
                     {{"auth_token", ana.token}, {"id_premio", std::to_string(paid)}})
                    .Ok());
    // Rui's result puts a line in the ranking Ana's finishes are ranked against.
    std::vector<std::pair<int64_t, std::string>> slots;
    for (int64_t q = 1; q <= 8; ++q) slots.push_back({q, q % 2 ? "1" : "2"});
    ASSERT_TRUE(Finish(rui, treino, StartMission(rui, treino), slots, "4", "80000", "100.00").Ok());
    ASSERT_TRUE(Post("/api/register.php", {{"nome", "Eva Teste"},
                                           {"nickname", "Eva"},
                                           {"email", "eva@teste.pt"},
                                           {"password", "segredo123"},
                                           {"data_nascimento", "1990-02-03"},
                                           {"pais", "Portugal"}})
                    .Ok());
    const std::string estado =
        "/api/get_estado_missao_utilizador.php?auth_token=" + ana.token + "&id_premio=";
    const std::string pagina =
        "/api/get_ranking_pagina.php?id_premio=" + std::to_string(treino) + "&em_torno_de=";

    struct Case {
        const char* route;
        std::function<HttpAnswer()> request;
        uint64_t sqlite;
        uint64_t postgres;
        std::function<void()> setUp = [] {};  // before each request, not counted
    };
    std::string session;
    const Case cases[] = {
        {"get_premios, logged in", [&] { return Get("/api/get_premios.php", ana.token); }, 1, 1},
        {"get_estado_missao, paid", [&] { return Get(estado + std::to_string(paid)); }, 1, 1},
        {"get_estado_missao, training", [&] { return Get(estado + std::to_string(treino)); }, 1, 1},
        {"finalizar_missao",
         [&] { return Finish(ana, treino, session, slots, "4", "80000", "100.00"); }, 10, 10,
         [&] { session = StartMission(ana, treino); }},
        // The page's head (the prize, the settlement check, the ranking's stamp, the session
        // and the asked player's line) and its names; an ended prize's winners would be one
        // more.
        {"get_ranking_pagina, around a player",
         [&] { return Get(pagina + std::to_string(ana.id)); }, 2, 2},
        {"get_ranking_pagina, logged in",
         [&] {
             return Get("/api/get_ranking_pagina.php?id_premio=" + std::to_string(treino),
                        rui.token);
         },
         2, 2},
        {"login",
         [&] {
             return Post("/api/login.php", {{"email", "eva@teste.pt"}, {"password", "segredo123"}});
         },
         10, 10},
    };
    const bool pg = GetParam() == Backend::Postgres;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // The first request prepares the statements and fills what the process keeps.
        c.setUp();
        Count(c.request);
        c.setUp();
        EXPECT_EQ(Count(c.request), pg ? c.postgres : c.sqlite);
    }
}

// With --debug the log says, per request, what the counter above counts.
class ServerStatementLog : public ServerFixture {
protected:
    void Configure(ServerOptions& options) override {
        options.debug = true;
        options.logFile = dir_.File("server.log");
    }
    void TearDown() override {
        ServerFixture::TearDown();
        // Back to stderr, which always opens.
        IgnoreResult(ServerLog::OpenFile(""));
        ServerLog::SetDebug(false);
    }
};

TEST_P(ServerStatementLog, TheDebugLogCountsEachRequestsStatements) {
    ASSERT_TRUE(Get("/api/get_premios.php").Ok());
    uint64_t before = App().Context().pool.StatementsRun();
    ASSERT_TRUE(Get("/api/get_premios.php").Ok());
    uint64_t sent = App().Context().pool.StatementsRun() - before;
    std::ifstream in(dir_.File("server.log"));
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string line =
        "DEBUG [ApiServer] /api/get_premios.php: " + std::to_string(sent) + " instruções SQL\n";
    EXPECT_NE(log.rfind(line), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerStatementCount, kBackends, BackendName);
INSTANTIATE_TEST_SUITE_P(Storage, ServerStatementLog, ::testing::Values(Backend::Sqlite),
                         BackendName);

}  // namespace
}  // namespace agente::server::test
