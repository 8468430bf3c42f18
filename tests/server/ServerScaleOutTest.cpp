// Several agente-server processes on one PostgreSQL database, requests spread over them: the
// money and fairness rules hold in the database (one sign-up, one credit, one result, one
// account, one claim), a process killed mid-load leaves the data consistent while the others go
// on serving, and connections the database drops are opened again without a refused request.
// Balances and counts are read from the database afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "server/core/Clock.h"
#include "server/core/DateTime.h"
#include "server/domain/Sessions.h"
#include "server/domain/TokenLedger.h"
#include "server/storage/PgConnection.h"
#include "tests/server/ChildServer.h"
#include "tests/server/PgTestCluster.h"
#include "tests/support/TempDir.h"

namespace agente::server::test {
namespace {

// Runs four server processes against one new PostgreSQL database and checks that racing requests
// count once. Test data goes in through the fixture's own connection, bypassing the servers;
// requests are then released together through a start barrier that deals them out to the processes
// by index. Verdicts come from counting the accepted answers and then reading rows and balances
// back over that same connection. That connection is used from the test's main thread only, so
// rows and tokens are made before the parallel step and read after its threads are joined.
constexpr int kProcesses = 4;

struct Player {
    int64_t id = 0;
    std::string token;
};

class ServerScaleOut : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        url_ = PgTestCluster::NewDatabase(error);
        ASSERT_FALSE(url_.empty()) << error;
        // Started together, so their migrations and demo seeds meet on the new database.
        std::vector<std::thread> starting;
        std::atomic<int> started{0};
        // The starting threads read servers_ while it is filled: it must not move.
        servers_.reserve(kProcesses);
        for (int i = 0; i < kProcesses; ++i) {
            // The element is in place before its thread starts, and thread i touches only element
            // i.
            servers_.push_back(std::make_unique<ChildServer>());
            starting.emplace_back([this, i, &started] {
                std::string n = std::to_string(i);
                // Port 0 lets the system pick a free port, so the real one is read from Port()
                // later. Each process gets its own outbox and log, named by its index.
                if (servers_[i]->Start(
                        {"--port", "0", "--db", url_, "--quiet", "--auto-confirm", "--seed", "demo",
                         "--db-connections", "12", "--outbox", dir_.File("outbox" + n)},
                        Log(i)))
                    ++started;
            });
        }
        // Joined before the first assertion below: a failing ASSERT returns from SetUp, and
        // destroying a thread that is still joinable ends the whole test program.
        for (auto& t : starting) t.join();
        for (int i = 0; i < kProcesses; ++i) ASSERT_GT(servers_[i]->Port(), 0) << ReadFile(Log(i));
        ASSERT_EQ(started, kProcesses);
        // Opened after the servers are up, because the helpers below write to tables that the
        // servers' migrations create.
        auto opened = PgConnection::Open(url_);
        ASSERT_TRUE(opened) << opened.message;
        db_ = std::move(*opened);
    }

    // GoogleTest calls this even when SetUp failed half way, so url_ may still be empty and db_
    // null. Servers and connection go first, since PostgreSQL refuses a plain DROP DATABASE while
    // sessions are connected.
    void TearDown() override {
        servers_.clear();
        db_.reset();
        if (!url_.empty()) PgTestCluster::DropDatabase(url_);
    }

    std::string Log(int i) const { return dir_.File("server" + std::to_string(i) + ".log"); }

    // Inserts a player with a confirmed e-mail and opens a session, so the returned token can be
    // sent as auth_token at once. The e-mail is built from the nickname, so a nickname should be
    // used once per test.
    Player NewPlayer(const std::string& nickname, int64_t tokens) {
        std::string now = clock_.NowText();
        db_->Prepare(
               "INSERT INTO utilizadores (nome, nickname, nickname_chave, email, password_hash, "
               "data_nascimento, email_confirmado, criado_em) VALUES (?, ?, lower(?), ?, '!', "
               "'1990-01-01', 1, ?)")
            .Bind(nickname, nickname, nickname, nickname + "@t.pt", now)
            .Run();
        Player p;
        // Read before the ledger and session calls, which may insert rows of their own on this
        // connection.
        p.id = db_->LastInsertId();
        // Opening tokens go through the ledger instead of the INSERT, so that the sum of movements
        // equals the balance, which the killed-process test compares. The motive 'teste' keeps
        // this credit out of the counts by 'inscricao' and 'compra_tokens'.
        if (tokens > 0) TokenLedger::Apply(*db_, p.id, tokens, "teste", "", now);
        auto s = Sessions::Create(*db_, p.id, now, 24);
        EXPECT_FALSE(db_->HasError()) << db_->ErrorText();
        if (s) p.token = s->token;
        return p;
    }

    // Players made ahead of a parallel step, so the step itself only sends requests.
    std::string NewPlayerToken(int i) { return tokens_.at(static_cast<size_t>(i)); }
    // Appends to tokens_, so index i matches player i only when this is called once per test; a
    // second call would also repeat the nicknames.
    void MakePlayers(int n, int64_t tokens) {
        for (int i = 0; i < n; ++i)
            tokens_.push_back(NewPlayer("Jogador" + std::to_string(i), tokens).token);
    }

    // A settled paid prize running from `startsIn` to `endsIn` seconds from now.
    int64_t AddPrize(int64_t cost, long long startsIn, long long endsIn) {
        // Read once, so start, end and creation time are offsets from the same instant.
        std::string now = clock_.NowText();
        std::string fim = DateTime::AddSeconds(now, endsIn);
        // The end fills both data_termino and data_termino_original. liquidado depends on the
        // start: AddPrize(3, -60, 3600) began a minute ago and stores 1, while AddPrize(5, 3600,
        // 86400) begins in an hour and stores 0.
        db_->Prepare(
               "INSERT INTO premios (nome_premio, numero_inscricoes, valor_centimos, "
               "custo_tokens, data_inicio, data_termino, data_termino_original, liquidado, "
               "criado_em) VALUES ('Prémio', 1, 5000, ?, ?, ?, ?, ?, ?)")
            .Bind(cost, DateTime::AddSeconds(now, startsIn), fim, fim, startsIn <= 0 ? 1 : 0, now)
            .Run();
        EXPECT_FALSE(db_->HasError()) << db_->ErrorText();
        return db_->LastInsertId();
    }

    template <class A>
    int64_t Scalar(const std::string& sql, const A& arg) {
        // The SQL must hold exactly one placeholder. A query without a row gives -1, which cannot
        // be mistaken for a count or an empty balance.
        Statement& st = db_->Prepare(sql).Bind(arg);
        int64_t v = st.Step() ? st.Int(0) : -1;
        st.Reset();
        EXPECT_FALSE(db_->HasError()) << db_->ErrorText();
        return v;
    }

    // Runs fn(0..n-1) at the same moment on n threads; call i goes to process i % kProcesses.
    void Parallel(int n, const std::function<void(int, ChildServer&)>& fn) {
        // Start barrier: each thread adds itself and spins until all n are counted, so thread
        // start-up time does not spread the requests out. With n = 100 each process gets 25 calls;
        // with n = 2 only processes 0 and 1 are used.
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < n; ++i)
            threads.emplace_back([&, i] {
                ++ready;
                while (ready < n) std::this_thread::yield();
                fn(i, *servers_[static_cast<size_t>(i % kProcesses)]);
            });
        for (auto& t : threads) t.join();
    }

    // Declared first, hence destroyed last, after the members whose processes write logs and
    // outboxes into it.
    testsupport::TempDir dir_{"agente-scale"};
    std::string url_;
    Clock clock_;
    std::vector<std::unique_ptr<ChildServer>> servers_;
    std::unique_ptr<PgConnection> db_;
    std::vector<std::string> tokens_;
};

// Every answer is the game's JSON envelope: a success or a refusal, never an error page.
void ExpectEnvelope(const nlohmann::json& j) {
    // A refusal passes too; callers count the successes themselves.
    EXPECT_TRUE(j.is_object() && j.contains("ok") && j.contains("msg")) << j.dump();
}

TEST_F(ServerScaleOut, ParallelSignUpsCapturesFinishesRegistrationsAndClaimsCountOnce) {
    // 100 sign-ups to one paid mission by a player with tokens for one.
    int64_t mission = AddPrize(5, 3600, 86400);
    // Her 5 tokens pay the mission's cost of 5 exactly once, so a second accepted sign-up would
    // show as an extra row, an extra movement or a wrong balance.
    Player ana = NewPlayer("Ana", 5);
    std::atomic<int> signedUp{0};
    Parallel(100, [&](int, ChildServer& s) {
        auto j = s.Post("/api/inscrever_missao.php",
                        {{"auth_token", ana.token}, {"id_premio", std::to_string(mission)}});
        ExpectEnvelope(j);
        if (j.value("ok", false)) ++signedUp;
    });
    EXPECT_EQ(signedUp, 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM inscricoes WHERE id_premio = ?", mission), 1);
    EXPECT_EQ(Scalar("SELECT numero_tokens FROM utilizadores WHERE id = ?", ana.id), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM movimentos_tokens WHERE id_usuario = ? AND "
                     "motivo = 'inscricao'",
                     ana.id),
              1);

    // Two captures of one paid order, on two processes.
    Player rui = NewPlayer("Rui", 0);
    // Created on process 0, paid through process 1 and captured on both, so the order has to be
    // known beyond the process that made it.
    auto order = servers_[0]->Post("/api/paypal_create_order.php",
                                   {{"auth_token", rui.token}, {"numero_tokens", "7"}});
    ASSERT_EQ(order["ok"], true) << order.dump();
    std::string orderId = order["paypal_order_id"];
    httplib::Client checkout("127.0.0.1", servers_[1]->Port());
    ASSERT_TRUE(checkout.Post("/api/paypal_checkout.php", httplib::Params{{"order_id", orderId}}));
    // Unlike a repeated sign-up, a repeated capture is answered as a success, and both answers
    // must report 7 tokens. A double credit would leave 14 in the balance read below.
    Parallel(2, [&](int, ChildServer& s) {
        auto j = s.Post("/api/paypal_capture_order.php",
                        {{"auth_token", rui.token}, {"paypal_order_id", orderId}});
        EXPECT_EQ(j["ok"], true) << j.dump();
        EXPECT_EQ(j["numero_tokens"], 7) << j.dump();
    });
    EXPECT_EQ(Scalar("SELECT numero_tokens FROM utilizadores WHERE id = ?", rui.id), 7);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM movimentos_tokens WHERE id_usuario = ? AND "
                     "motivo = 'compra_tokens'",
                     rui.id),
              1);

    // 50 finishes of one session.
    int64_t running = AddPrize(3, -60, 3600);
    Player eva = NewPlayer("Eva", 0);
    // The registration is written directly, without a token movement, because Eva has no tokens to
    // pay the cost of 3.
    db_->Prepare(
           "INSERT INTO inscricoes (id_usuario, id_premio, custo_pago, data_inscricao) "
           "VALUES (?, ?, 3, ?)")
        .Bind(eva.id, running, clock_.NowText())
        .Run();
    auto start =
        servers_[2]->Post("/api/iniciar_missao.php",
                          {{"auth_token", eva.token}, {"id_premio", std::to_string(running)}});
    ASSERT_EQ(start["ok"], true) << start.dump();
    std::string session = start["token_sessao"];
    std::atomic<int64_t> firstResult{0};
    std::atomic<int> finished{0};
    Parallel(50, [&](int, ChildServer& s) {
        httplib::Params f = {
            {"auth_token", eva.token},         {"id_premio", std::to_string(running)},
            {"token_sessao", session},         {"numero_respostas_certas", "0"},
            {"numero_pontos_total", "150000"}, {"tempo_total", "190.50"}};
        auto j = s.Post("/api/finalizar_missao.php", f);
        ExpectEnvelope(j);
        if (!j.value("ok", false)) return;
        ++finished;
        int64_t expected = 0;
        int64_t id = j.value("id_resultado", int64_t{0});
        // The first finisher swaps its id in for 0; for later ones the exchange fails and loads
        // the stored id into expected, which theirs must equal. The strong form matters: a
        // spurious failure would leave 0 there and compare a valid id with it.
        if (!firstResult.compare_exchange_strong(expected, id)) {
            EXPECT_EQ(id, expected);
        }
    });
    // All 50 finishes succeed, yet they share one result row and its single set of eight answers;
    // a repeat that stored answers again would raise that count.
    EXPECT_EQ(finished, 50);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM resultados WHERE id_usuario = ?", eva.id), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM respostas WHERE id_resultado = ?", firstResult.load()),
              8);

    // Registrations of one e-mail.
    std::atomic<int> registered{0};
    // Nicknames differ, so the e-mail is the only value the eight requests share.
    Parallel(8, [&](int i, ChildServer& s) {
        auto j = s.Post("/api/register.php", {{"nome", "Zé"},
                                              {"nickname", "Ze" + std::to_string(i)},
                                              {"email", "ze@t.pt"},
                                              {"password", "segredo123"},
                                              {"data_nascimento", "1990-01-01"}});
        ExpectEnvelope(j);
        if (j.value("ok", false)) ++registered;
    });
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM utilizadores WHERE email = ?", std::string("ze@t.pt")),
              1);

    // A claim pressed on two processes.
    int64_t ended = AddPrize(2, -7200, -3600);
    Player win = NewPlayer("Vencedor", 0);
    // 5000 seconds ago lies inside the prize's run, which went from 7200 to 3600 seconds ago.
    std::string when = DateTime::AddSeconds(clock_.NowText(), -5000);
    db_->Prepare(
           "INSERT INTO sessoes_missao (id_usuario, id_premio, token_digest, estado, "
           "tentativa_numero, data_inicio) VALUES (?, ?, 'x', 'terminada', 1, ?)")
        .Bind(win.id, ended, when)
        .Run();
    int64_t sessionId = db_->LastInsertId();
    db_->Prepare(
           "INSERT INTO resultados (id_sessao, id_usuario, id_premio, numero_respostas_certas, "
           "respostas_certas_cliente, numero_pontos_total, tempo_total_cs, conta_ranking, "
           "data_resultado) VALUES (?, ?, ?, 5, 5, 300000, 20000, 1, ?)")
        .Bind(sessionId, win.id, ended, when)
        .Run();
    int64_t resultId = db_->LastInsertId();
    ASSERT_FALSE(db_->HasError()) << db_->ErrorText();
    std::atomic<int> claimed{0};
    Parallel(2, [&](int, ChildServer& s) {
        auto j = s.Post("/api/reivindicar_premio.php",
                        {{"auth_token", win.token}, {"id_resultado", std::to_string(resultId)}});
        ExpectEnvelope(j);
        if (j.value("ok", false)) ++claimed;
    });
    // Here the second request is refused, unlike the repeated capture above.
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM resultados WHERE id_resultado = ? AND "
                     "data_reivindicacao IS NOT NULL",
                     resultId),
              1);
}

TEST_F(ServerScaleOut, AProcessKilledMidLoadLeavesEveryBalanceExplainedAndTheOthersServe) {
    constexpr int kPlayers = 160;
    int64_t mission = AddPrize(4, 3600, 86400);
    std::vector<Player> players;
    for (int i = 0; i < kPlayers; ++i)
        players.push_back(NewPlayer(std::string("P").append(std::to_string(i)), 4));

    std::atomic<int> next{0}, done{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 32; ++w)
        workers.emplace_back([&] {
            // fetch_add hands each index to one worker, so no player is sent twice; a worker stops
            // when it draws an index of 160 or more.
            for (int i; (i = next.fetch_add(1)) < kPlayers;) {
                int port = servers_[static_cast<size_t>(i % kProcesses)]->Port();
                httplib::Client cli("127.0.0.1", port);
                cli.set_connection_timeout(2);
                // The answer is ignored, since requests to the killed process may fail at any
                // point; the database is judged afterwards.
                cli.Post("/api/inscrever_missao.php",
                         httplib::Params{{"auth_token", players[static_cast<size_t>(i)].token},
                                         {"id_premio", std::to_string(mission)}});
                // Counts failed requests as well, so the wait for the first 40 cannot hang on
                // them.
                ++done;
            }
        });
    while (done < kPlayers / 4) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // At least 40 of the 160 requests are over by now, and up to 32 workers may have one in
    // flight.
    servers_[0]->Kill();
    for (auto& t : workers) t.join();

    // Each player either signed up and paid once, or kept every token: nothing half-done.
    int64_t signUps = 0;
    for (const Player& p : players) {
        int64_t balance = Scalar("SELECT numero_tokens FROM utilizadores WHERE id = ?", p.id);
        int64_t rows = Scalar("SELECT COUNT(*) FROM inscricoes WHERE id_usuario = ?", p.id);
        int64_t ledger = Scalar(
            "SELECT COALESCE(SUM(delta), 0) FROM movimentos_tokens WHERE id_usuario = ?", p.id);
        // With 4 tokens and a cost of 4, only two states are whole: one row and balance 0, or no
        // row and balance 4. A row with 4 tokens left would be unpaid, and no row with 0 would be
        // a lost payment.
        EXPECT_TRUE((rows == 1 && balance == 0) || (rows == 0 && balance == 4)) << p.id;
        // The ledger must agree: +4 and -4 sum to 0 after a sign-up, and +4 alone gives 4 without
        // one.
        EXPECT_EQ(ledger, balance) << p.id;
        signUps += rows;
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM inscricoes WHERE id_premio = ?", mission), signUps);
    // Every request to the three live processes was served.
    EXPECT_GE(signUps, kPlayers * 3 / 4);

    // Starts at 1 because process 0 is dead; new players show that the others still accept paid
    // sign-ups after the kill.
    for (int i = 1; i < kProcesses; ++i) {
        Player late = NewPlayer("Tarde" + std::to_string(i), 4);
        auto j = servers_[static_cast<size_t>(i)]->Post(
            "/api/inscrever_missao.php",
            {{"auth_token", late.token}, {"id_premio", std::to_string(mission)}});
        EXPECT_EQ(j["ok"], true) << j.dump();
    }
}

TEST_F(ServerScaleOut, ConnectionsTheDatabaseDropsAreOpenedAgainWithoutARefusedRequest) {
    int64_t mission = AddPrize(2, 3600, 86400);
    MakePlayers(kProcesses * 24, 2);
    // Every connection of every process has been used once, so all of them are cut below.
    Parallel(kProcesses * 24,
             [&](int, ChildServer& s) { EXPECT_EQ(s.Get("/api/get_premios.php")["ok"], true); });
    // Ends every other session on this database and spares the one running the query. The bound 1
    // makes the last condition true and is there because the statement takes a parameter.
    Statement& cut = db_->Prepare(
        "SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
        "WHERE datname = current_database() AND pid <> pg_backend_pid() AND ? > 0");
    ASSERT_TRUE(cut.Bind(1).Step());
    // Only a lower bound of one connection per process, as the number open at this moment is not
    // fixed.
    EXPECT_GE(cut.Int(0), kProcesses);
    cut.Reset();

    std::atomic<int> refused{0};
    // Odd calls read and even calls sign up. As the process is i % 4, processes 0 and 2 receive
    // only sign-ups, and 1 and 3 only reads.
    Parallel(kProcesses * 24, [&](int i, ChildServer& s) {
        nlohmann::json j =
            i % 2 ? s.Get("/api/get_premios.php")
                  : s.Post("/api/inscrever_missao.php", {{"auth_token", NewPlayerToken(i)},
                                                         {"id_premio", std::to_string(mission)}});
        if (!j.value("ok", false)) {
            ++refused;
            ADD_FAILURE() << j.dump();
        }
    });
    EXPECT_EQ(refused, 0);
    // Half of the 96 calls sign up, each for a different player, so exactly 48 rows show that no
    // sign-up was lost or stored twice when its connection was replaced.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM inscricoes WHERE id_premio = ?", mission),
              kProcesses * 12);
}

}  // namespace
}  // namespace agente::server::test
