// agente-server killed with -9 in the middle of bursts of sign-ups, logins, purchases and mission
// finishes leaves a database that passes `agente-server check` (SQLite's integrity check and the
// game's invariants) and holds every finish it answered with success, round after round on the
// same database (a SQLite file, or a PostgreSQL database), as a crash-and-restart would. Finishes
// whose answer the kill swallowed are sent again after the restart, as a device's pending result
// is.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/app/ServerApp.h"
#include "tests/server/ChildServer.h"
#include "tests/server/PgTestCluster.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/TempDir.h"

namespace agente::server::test {
namespace {

nlohmann::json JsonOf(const httplib::Result& r) {
    return r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
}

// A form in the order its fields are given (httplib's Params would sort them by name).
using Form = std::vector<std::pair<std::string, std::string>>;

httplib::Result PostForm(httplib::Client& c, const std::string& path, const Form& form) {
    std::string body;
    for (const auto& [name, value] : form)
        body += (body.empty() ? "" : "&") + name + "=" + httplib::detail::encode_query_param(value);
    return c.Post(path, body, "application/x-www-form-urlencoded");
}

// A new account and its login; the session token, or empty when there is none: the server stopped
// answering, or refused the login (its answer in `refusal`).
std::string SignUpAndLogIn(httplib::Client& c, const std::string& tag,
                           std::string* refusal = nullptr) {
    std::string email = "k" + tag + "@t.pt";
    JsonOf(c.Post("/api/register.php", httplib::Params{{"nome", "Kill"},
                                                       {"nickname", "K" + tag},
                                                       {"email", email},
                                                       {"password", "segredo123"},
                                                       {"data_nascimento", "1990-01-01"}}));
    auto login = JsonOf(
        c.Post("/api/login.php", httplib::Params{{"email", email}, {"password", "segredo123"}}));
    if (!login.is_object() || !login.contains("auth_token")) {
        if (refusal && login.is_object()) *refusal = login.dump();
        return "";
    }
    return login["auth_token"];
}

// One client's burst until the server stops answering: sign-ups one after another, or a new
// account, its login, then purchases paid and captured.
void Burst(int port, int who, int round, std::atomic<bool>& stop, std::atomic<int>& captured) {
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(2);
    c.set_read_timeout(5);
    // Half the clients sign up new accounts for as long as the server lives.
    for (int n = 0; who % 2 == 1 && !stop; ++n) {
        std::string tag =
            std::to_string(round) + "x" + std::to_string(who) + "n" + std::to_string(n);
        auto made =
            JsonOf(c.Post("/api/register.php", httplib::Params{{"nome", "Kill"},
                                                               {"nickname", "N" + tag},
                                                               {"email", "n" + tag + "@t.pt"},
                                                               {"password", "segredo123"},
                                                               {"data_nascimento", "1990-01-01"}}));
        if (!made.is_object()) return;
    }
    std::string token = SignUpAndLogIn(c, std::to_string(round) + "x" + std::to_string(who));
    if (token.empty()) return;
    while (!stop) {
        auto order = JsonOf(c.Post("/api/paypal_create_order.php",
                                   httplib::Params{{"auth_token", token}, {"numero_tokens", "3"}}));
        if (!order.is_object() || !order.contains("paypal_order_id")) return;
        std::string id = order["paypal_order_id"];
        if (!c.Post("/api/paypal_checkout.php", httplib::Params{{"order_id", id}})) return;
        // The capture sent twice: the order is credited once.
        for (int i = 0; i < 2; ++i) {
            auto cap =
                JsonOf(c.Post("/api/paypal_capture_order.php",
                              httplib::Params{{"auth_token", token}, {"paypal_order_id", id}}));
            if (!cap.is_object()) return;
            if (i == 0 && cap.value("ok", false)) ++captured;
        }
    }
}

// What the finishing clients learnt, over every round: the finishes answered with success (each
// must be in the database, as answered), the ones whose answer never came (sent again after the
// restart) and whatever the server answered that it should not have.
class FinishBook {
public:
    struct Acknowledged {
        int64_t session = 0, result = 0, pontos = 0, tempoCs = 0;
    };

    // The finish `form`, sent with `pontos` and `tempoCs`, answered with `answer` (null when no
    // answer came). False when the client is to stop: the server no longer answers.
    bool Record(const Form& form, const nlohmann::json& answer, int64_t pontos, int64_t tempoCs) {
        std::lock_guard<std::mutex> lock(m_);
        if (!answer.is_object()) {
            unanswered_.push_back({form, pontos, tempoCs});
            return false;
        }
        if (!answer.value("ok", false)) {
            faults_.push_back("finish refused: " + answer.dump());
            return true;
        }
        // The server ranks its own points, and the time sent bounded by the longest a mission
        // can last: never more than was sent.
        Acknowledged a{answer.value("id_sessao", int64_t(0)),
                       answer.value("id_resultado", int64_t(0)),
                       answer.value("numero_pontos_total", int64_t(-1)),
                       answer.value("tempo_total", int64_t(-1))};
        if (a.pontos < 0 || a.pontos > pontosMax_ || a.tempoCs < 0 || a.tempoCs > tempoCs)
            faults_.push_back("finish answered with impossible totals: " + answer.dump());
        // A finish sent again names the result, and the totals, its first copy recorded.
        auto [earlier, first] = firstOf_.emplace(a.session, a);
        if (!first && earlier->second.result != a.result)
            faults_.push_back("session " + std::to_string(a.session) + " answered result " +
                              std::to_string(a.result) + " after " +
                              std::to_string(earlier->second.result));
        else if (!first &&
                 (earlier->second.pontos != a.pontos || earlier->second.tempoCs != a.tempoCs))
            faults_.push_back("finish answered with other totals: " + answer.dump());
        // Recorded by a copy whose answer the kill swallowed, and found by this one.
        if (first && answer.value("msg", "") == "Resultado já registado.") ++foundAfterKill_;
        acked_.push_back(a);
        return true;
    }
    void Fault(std::string text) {
        std::lock_guard<std::mutex> lock(m_);
        faults_.push_back(std::move(text));
    }

    struct Unanswered {
        Form form;
        int64_t pontos = 0, tempoCs = 0;
    };
    std::vector<Unanswered> TakeUnanswered() {
        std::lock_guard<std::mutex> lock(m_);
        return std::exchange(unanswered_, {});
    }
    // While clients run.
    size_t AckedCount() {
        std::lock_guard<std::mutex> lock(m_);
        return acked_.size();
    }
    // Between rounds only (no client runs).
    const std::vector<Acknowledged>& Acked() const { return acked_; }
    const std::vector<std::string>& Faults() const { return faults_; }
    size_t UnansweredCount() const { return unanswered_.size(); }
    int FoundAfterKill() const { return foundAfterKill_; }

private:
    std::mutex m_;
    std::vector<Acknowledged> acked_;
    static constexpr int64_t pontosMax_ = 180000 + 8 * 30000;
    std::map<int64_t, Acknowledged> firstOf_;  // session -> what its first copy was answered
    int foundAfterKill_ = 0;
    std::vector<Unanswered> unanswered_;
    std::vector<std::string> faults_;
};

// The finish form as the game sends it: the totals (the time as seconds with two decimals and a
// point), then the eight slots, answered ones first and the rest as -1 and "".
Form FinishForm(const std::string& auth, int64_t prize, const std::string& session,
                const std::vector<int64_t>& questions, int64_t pontos, int64_t tempoCs,
                std::mt19937& random) {
    char tempo[32];
    std::snprintf(tempo, sizeof tempo, "%lld.%02lld", static_cast<long long>(tempoCs / 100),
                  static_cast<long long>(tempoCs % 100));
    Form form{{"auth_token", auth},
              {"id_premio", std::to_string(prize)},
              {"token_sessao", session},
              {"numero_respostas_certas", std::to_string(random() % 9)},
              {"numero_pontos_total", std::to_string(pontos)},
              {"tempo_total", tempo}};
    for (size_t n = 0; n < 8; ++n) {
        bool answered = n < questions.size();
        form.emplace_back("id_pergunta" + std::to_string(n + 1),
                          answered ? std::to_string(questions[n]) : "-1");
        form.emplace_back("resposta_dada" + std::to_string(n + 1),
                          answered ? std::to_string(1 + random() % 3) : "");
    }
    return form;
}

// A finishing client: first the finishes an earlier kill left without an answer (`retries`), then
// players who open a session of the daily training and finish it, twice, until the server stops
// answering. A player out of free attempts makes way for a new one.
void FinishBurst(int port, int who, int round, std::vector<FinishBook::Unanswered> retries,
                 std::atomic<bool>& stop, FinishBook& book) {
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(2);
    c.set_read_timeout(5);
    for (size_t i = 0; i < retries.size(); ++i) {
        const auto& r = retries[i];
        if (!book.Record(r.form, JsonOf(PostForm(c, "/api/finalizar_missao.php", r.form)), r.pontos,
                         r.tempoCs)) {
            // Gone again: what was not sent waits for the next round.
            for (size_t j = i + 1; j < retries.size(); ++j)
                book.Record(retries[j].form, nullptr, retries[j].pontos, retries[j].tempoCs);
            return;
        }
    }
    std::mt19937 random(static_cast<unsigned>(round * 100 + who));
    auto prize = JsonOf(c.Get("/api/gerar_premio_gratis_diario.php"));
    auto bank = JsonOf(c.Get("/api/get_perguntas.php"));
    if (!prize.is_object() || !bank.is_object()) return;
    int64_t prizeId = prize.value("id_premio", int64_t(0));
    std::vector<int64_t> questions;
    for (const auto& q : bank.value("perguntas", nlohmann::json::array()))
        questions.push_back(q.value("id_pergunta", int64_t(0)));
    std::string auth;
    bool retriedPrize = false;
    for (int player = 0; !stop;) {
        if (auth.empty()) {
            std::string refusal;
            auth = SignUpAndLogIn(
                c,
                std::to_string(round) + "f" + std::to_string(who) + "p" + std::to_string(player++),
                &refusal);
            if (!refusal.empty()) book.Fault("login refused: " + refusal);
            if (auth.empty()) return;
        }
        auto started = JsonOf(c.Post("/api/iniciar_missao.php",
                                     httplib::Params{{"auth_token", auth},
                                                     {"id_premio", std::to_string(prizeId)},
                                                     {"origem_inicio", "Linux"}}));
        if (!started.is_object()) return;
        if (!started.value("ok", false)) {
            if (started.value("msg", "") == "Tentativas esgotadas de hoje.") {
                auth.clear();
                continue;
            }
            // Midnight passed: the day's training is another prize.
            if (started.value("msg", "") == "A missão já terminou." && !retriedPrize) {
                retriedPrize = true;
                auto today = JsonOf(c.Get("/api/gerar_premio_gratis_diario.php"));
                if (!today.is_object()) return;
                prizeId = today.value("id_premio", int64_t(0));
                continue;
            }
            book.Fault("start refused: " + started.dump());
            return;
        }
        int64_t pontos = random() % 420001, tempoCs = random() % 42001;
        Form form = FinishForm(auth, prizeId, started.value("token_sessao", ""), questions, pontos,
                               tempoCs, random);
        // The same finish twice, as a retried pending result sends it.
        for (int copy = 0; copy < 2; ++copy)
            if (!book.Record(form, JsonOf(PostForm(c, "/api/finalizar_missao.php", form)), pontos,
                             tempoCs))
                return;
    }
}

// Every finish answered with success is in the database as answered, its session's one result.
void ExpectEveryAcknowledgedFinishStored(const std::string& dbPath, const FinishBook& book) {
    ServerContext ctx(1);
    Status opened = ServerApp::OpenDatabase(ctx, dbPath, 1);
    ASSERT_TRUE(opened) << opened.message;
    auto db = ctx.pool.Acquire();
    int lost = 0;
    for (const FinishBook::Acknowledged& a : book.Acked()) {
        Statement& st = db->Prepare(
                              "SELECT r.id_resultado, r.numero_pontos_total, r.tempo_total_cs, "
                              "s.estado, (SELECT COUNT(*) FROM resultados x WHERE x.id_sessao = "
                              "r.id_sessao) FROM resultados r JOIN sessoes_missao s ON "
                              "s.id_sessao = r.id_sessao WHERE r.id_sessao = ?")
                            .Bind(a.session);
        bool found = st.Step();
        bool same = found && st.Int(0) == a.result && st.Int(1) == a.pontos &&
                    st.Int(2) == a.tempoCs && st.Text(3) == "terminada" && st.Int(4) == 1;
        st.Reset();
        if (!same && ++lost <= 5)
            ADD_FAILURE() << "session " << a.session << ": result " << a.result
                          << (found ? " stored otherwise" : " not stored");
    }
    EXPECT_FALSE(db->HasError()) << db->ErrorText();
    EXPECT_EQ(lost, 0) << "of " << book.Acked().size() << " acknowledged finishes";
}

// A temporary folder for the server's files and outputs, and the databases of the backend under
// test: SQLite files in that folder, or databases of their own on the tests' PostgreSQL cluster.
class ServerKill : public ::testing::TestWithParam<Backend> {
protected:
    void TearDown() override {
        for (const std::string& url : pgDatabases_) PgTestCluster::DropDatabase(url);
    }
    // A new, empty database; empty (and the test failed) when there is none.
    std::string NewDatabase(const std::string& name) {
        if (GetParam() == Backend::Sqlite) return dir_.File(name + ".db");
        std::string error;
        std::string url = PgTestCluster::NewDatabase(error);
        if (url.empty())
            ADD_FAILURE() << error;
        else
            pgDatabases_.push_back(url);
        return url;
    }
    // `agente-server ARGS…` to its end: its exit code, its output in `output`.
    int Run(const std::vector<std::string>& args, std::string& output) {
        int rc = RunProgram(args, dir_.File("run.txt"));
        output = ReadFile(dir_.File("run.txt"));
        return rc;
    }

    testsupport::TempDir dir_{"agente-server-kill"};

private:
    std::vector<std::string> pgDatabases_;
};

// The check the kill loop leans on: a seeded database passes it, and each way of breaking an
// invariant fails it with that invariant's line.
TEST_P(ServerKill, TheCheckNamesTheInvariantADatabaseBreaks) {
    const std::string firstResult = "(SELECT MIN(id_resultado) FROM resultados)";
    struct Case {
        const char* name;
        std::string sql;  // the damage; empty for none
        const char* broken;
        const char* alsoBroken = nullptr;  // a second invariant the same damage breaks
    } cases[] = {
        {"intact", "", nullptr},
        {"balance off its ledger",
         "UPDATE utilizadores SET numero_tokens = numero_tokens + 1 WHERE id = (SELECT MIN(id) "
         "FROM utilizadores)",
         "saldo de cada conta igual ao seu registo de movimentos"},
        {"captured order never credited",
         "INSERT INTO encomendas (paypal_order_id, id_usuario, numero_tokens, preco_centimos, "
         "valor_centimos, moeda, estado, criada_em) VALUES ('ORDEM-X', (SELECT MIN(id) FROM "
         "utilizadores), 3, 100, 300, 'EUR', 'capturada', '2026-01-01 00:00:00')",
         "um crédito por encomenda capturada, nenhum por outra"},
        {"finished session without its result",
         "DELETE FROM respostas WHERE id_resultado = " + firstResult +
             "; DELETE FROM melhores_resultados WHERE id_resultado = " + firstResult +
             "; DELETE FROM resultados WHERE id_resultado = " + firstResult,
         "cada sessão terminada com o seu resultado, cada resultado na sua sessão terminada"},
        {"result of a session still open",
         "UPDATE sessoes_missao SET estado = 'aberta' WHERE id_sessao = (SELECT MIN(id_sessao) "
         "FROM resultados)",
         "cada sessão terminada com o seu resultado, cada resultado na sua sessão terminada"},
        {"result of another player than its session's",
         "UPDATE resultados SET id_usuario = (SELECT MAX(u.id) FROM utilizadores u WHERE u.id <> "
         "resultados.id_usuario) WHERE id_resultado = " +
             firstResult,
         "cada sessão terminada com o seu resultado, cada resultado na sua sessão terminada",
         // The first player's best line still names the result that moved away.
         "melhores resultados iguais aos resultados que contam"},
        {"best line of a counting result dropped",
         "DELETE FROM melhores_resultados WHERE id_resultado = (SELECT MIN(id_resultado) FROM "
         "melhores_resultados)",
         "melhores resultados iguais aos resultados que contam"},
        {"best line with other points than its result",
         "UPDATE melhores_resultados SET numero_pontos_total = numero_pontos_total + 1 WHERE "
         "id_resultado = (SELECT MIN(id_resultado) FROM melhores_resultados)",
         "melhores resultados iguais aos resultados que contam"},
        {"best line with an old nickname",
         "UPDATE melhores_resultados SET nickname = 'Antigo' WHERE id_resultado = (SELECT "
         "MIN(id_resultado) FROM melhores_resultados)",
         "melhores resultados iguais aos resultados que contam"},
        {"result missing an answer",
         "DELETE FROM respostas WHERE indice = 8 AND id_resultado = " + firstResult,
         "cada resultado com as suas oito respostas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A database of the demo seed, with its players, prizes and results.
        const std::string db = NewDatabase(std::string("check") + std::to_string(&c - cases));
        ASSERT_FALSE(db.empty());
        {
            ChildServer s;
            ASSERT_TRUE(s.Start({"--port", "0", "--db", db, "--seed", "demo", "--quiet"},
                                dir_.File("server.log")));
            std::string rest;
            ASSERT_EQ(s.Stop(rest), 0) << ReadFile(dir_.File("server.log"));
        }
        if (!c.sql.empty()) {
            ServerContext ctx(1);
            Status opened = ServerApp::OpenDatabase(ctx, db, 1);
            ASSERT_TRUE(opened) << opened.message;
            auto conn = ctx.pool.Acquire();
            ASSERT_TRUE(conn->Exec(c.sql.c_str())) << conn->ErrorText();
        }
        std::string report;
        int rc = Run({"check", "--db", db}, report);
        if (!c.broken) {
            EXPECT_EQ(rc, 0) << report;
            EXPECT_EQ(report.find("FALHOU"), std::string::npos) << report;
            continue;
        }
        EXPECT_EQ(rc, 1) << report;
        EXPECT_NE(report.find(std::string("FALHOU: ") + c.broken), std::string::npos) << report;
        if (c.alsoBroken) {
            EXPECT_NE(report.find(std::string("FALHOU: ") + c.alsoBroken), std::string::npos)
                << report;
        }
        size_t failed = 0;
        for (size_t at = report.find("FALHOU"); at != std::string::npos;
             at = report.find("FALHOU", at + 1))
            ++failed;
        EXPECT_EQ(failed, c.alsoBroken ? 2u : 1u) << "the other invariants still hold\n" << report;
    }
}

TEST_P(ServerKill, EveryKillLeavesADatabaseThatPassesTheCheckAndKeepsEveryAnsweredFinish) {
    const std::string db = NewDatabase("server");
    ASSERT_FALSE(db.empty());
    std::string output;
    // Questions for the finishes' answers, and free attempts enough for a burst.
    for (std::string letter : {"A", "B", "C"})
        ASSERT_EQ(Run({"admin", "add-question", "--regiao", "Europa", "--pergunta",
                       "Pergunta " + letter + "?", "--a", "a", "--b", "b", "--c", "c", "--certa",
                       letter, "--db", db},
                      output),
                  0)
            << output;
    ASSERT_EQ(Run({"admin", "set-config", "tentativas_gratis_por_dia", "100", "--db", db}, output),
              0)
        << output;
    // Thousands of sign-ups come from this one address: its registration limit would refuse
    // most of them, and the later rounds would kill a server that only says no.
    ASSERT_EQ(
        Run({"admin", "set-config", "limite_registo_endereco", "1000000", "--db", db}, output), 0)
        << output;

    std::mt19937 random(4242);
    constexpr int kRounds = 6, kClients = 8, kFinishers = 4;
    int kills = 0, passed = 0, retried = 0;
    std::atomic<int> captured{0};
    FinishBook book;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ChildServer s;
        // The finishes send the client's figures, as the game's own protocol does.
        ASSERT_TRUE(s.Start({"--port", "0", "--db", db, "--outbox", dir_.File("outbox"),
                             "--auto-confirm", "--quiet", "--client-scoring"},
                            dir_.File("server.log")));
        std::atomic<bool> stop{false};
        std::vector<std::thread> clients;
        for (int who = 0; who < kClients; ++who)
            clients.emplace_back(Burst, s.Port(), who, round, std::ref(stop), std::ref(captured));
        std::vector<FinishBook::Unanswered> retries = book.TakeUnanswered();
        retried += static_cast<int>(retries.size());
        for (int who = 0; who < kFinishers; ++who) {
            std::vector<FinishBook::Unanswered> mine;
            for (size_t i = static_cast<size_t>(who); i < retries.size(); i += kFinishers)
                mine.push_back(retries[i]);
            clients.emplace_back(FinishBurst, s.Port(), who, round, std::move(mine), std::ref(stop),
                                 std::ref(book));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500 + random() % 1500));
        // A slow build on a busy machine may not have finished a purchase or a mission by the
        // last round's kill: that round then waits (a while) until both went through once, so
        // the loop always kills a server that was doing the work it is meant to interrupt.
        auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (round == kRounds - 1 && (captured.load() == 0 || book.AckedCount() == 0) &&
               std::chrono::steady_clock::now() < patience)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        s.Kill();
        ++kills;
        stop = true;
        for (auto& t : clients) t.join();

        int rc = Run({"check", "--db", db}, output);
        if (rc == 0) ++passed;
        EXPECT_EQ(rc, 0) << output;
        ExpectEveryAcknowledgedFinishStored(db, book);
    }
    std::printf(
        "server kill loop: %d kills, %d checks passed, %d captures answered, %zu finishes "
        "answered, %d sent again after a kill (%d found the result of a copy whose answer "
        "the kill swallowed), %zu still unanswered\n",
        kills, passed, captured.load(), book.Acked().size(), retried, book.FoundAfterKill(),
        book.UnansweredCount());
    for (const std::string& f : book.Faults()) ADD_FAILURE() << f;
    EXPECT_GT(captured.load(), 0) << "no purchase went through: the kills hit nothing";
    EXPECT_GT(book.Acked().size(), 0u) << "no finish went through: the kills hit nothing";
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerKill, kBackends, BackendName);

}  // namespace
}  // namespace agente::server::test
