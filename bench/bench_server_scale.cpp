// agente-server on its two storage backends: get_premios, finalizar_missao and sign-ups
// (inscrever_missao) in requests a second, with p99, on SQLite (one process), and on PostgreSQL
// with one and with four processes sharing one database (the load spread over them), each as a
// ratio to SQLite in the same run. A throwaway PostgreSQL cluster is started for the run
// (tests/server/pg_cluster.sh).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/ServerChild.h"
#include "server/core/Clock.h"
#include "server/core/DateTime.h"
#include "server/core/SecureToken.h"
#include "server/domain/PrizeRules.h"
#include "server/domain/Sessions.h"
#include "server/domain/TokenLedger.h"
#include "server/storage/DatabaseTarget.h"
#include "server/storage/Transaction.h"

// POSIX leaves this declaration to the program; Run hands it to posix_spawn so the cluster script
// gets the same environment as the bench.
extern char** environ;

using namespace agente::server;

namespace {

// An absolute path built from the source folder, because posix_spawn in Run does not search PATH.
const std::string kCluster = std::string(AGENTE_SOURCE_DIR) + "/tests/server/pg_cluster.sh";
// Must not exceed kPlayers: the get_premios loads use the connection number directly as an index
// into playerTokens.
constexpr int kConnections = 50;
// AddOpenPrizes picks its number of prizes from the prime factors of 50 (2 and 5), so another
// value here needs another test there.
constexpr int kPlayers = 50;

// Runs a program to its end and gives its exit code, or -1 when it could not be spawned or a
// signal ended it. The arguments come by value because argv needs pointers to writable text that
// outlives the spawn.
int Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One agente-server child on `db`, its outbox and log in `dir`.
struct Child : benchsupport::ServerChild {
    // Port 0 asks the system for a free port, which Load later reads from `port`. The number n
    // keeps the outbox and log of processes started side by side apart.
    bool Start(const std::string& db, const std::string& dir, int n) {
        return ServerChild::Start(
            {"--port", "0", "--db", db, "--outbox", dir + "/outbox" + std::to_string(n)},
            dir + "/server" + std::to_string(n) + ".log");
    }
};

// The outcome of one Load; it stays at zeros when no request was made.
struct Figure {
    double rps = 0;
    double p99Ms = 0;
    long errors = 0;
    std::string firstError;
};

// `kConnections` keep-alive connections spread over the processes, each sending `send` in a
// loop for `seconds`; every answer must be the game's JSON success.
Figure Load(const std::vector<std::unique_ptr<Child>>& servers, double seconds,
            const std::function<httplib::Result(httplib::Client&, int)>& send) {
    std::atomic<long> errors{0};
    std::mutex exampleLock;
    std::string example;
    // One list per connection, sized before the threads start, so each thread appends to its own
    // without a lock; they are merged only after the joins.
    std::vector<std::vector<double>> latencies(kConnections);
    // One deadline shared by all the threads. A request begun just before it still runs to its end
    // and is counted.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < kConnections; ++c)
        threads.emplace_back([&, c] {
            httplib::Client cli("127.0.0.1",
                                servers[static_cast<size_t>(c) % servers.size()]->port);
            cli.set_keep_alive(true);
            // A form body leaves in a write of its own; without this it waits on a delayed ACK.
            cli.set_tcp_nodelay(true);
            auto& mine = latencies[static_cast<size_t>(c)];
            mine.reserve(100000);
            while (std::chrono::steady_clock::now() < until) {
                auto t0 = std::chrono::steady_clock::now();
                auto r = send(cli, c);
                auto t1 = std::chrono::steady_clock::now();
                // Status 200 alone is not enough: the body must hold this exact text, with no
                // space after the colon.
                if (!r || r->status != 200 || r->body.find("\"ok\":true") == std::string::npos) {
                    // The atomic count reaches 1 in one thread only, so just the first failure's
                    // text is kept, cut to 200 bytes.
                    if (++errors == 1) {
                        std::lock_guard lock(exampleLock);
                        example = r ? r->body.substr(0, 200) : "sem resposta";
                    }
                }
                // Failed requests are timed as well, so they enter the rate and the p99; `errors`
                // tells how many there were.
                mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
        });
    for (auto& t : threads) t.join();
    std::vector<double> all;
    for (auto& v : latencies) all.insert(all.end(), v.begin(), v.end());
    Figure f;
    f.errors = errors;
    f.firstError = example;
    // Without samples there is nothing to index, and size() - 1 would wrap around.
    if (all.empty()) return f;
    std::sort(all.begin(), all.end());
    f.rps = static_cast<double>(all.size()) / seconds;
    // With 1,000 sorted samples this takes index 990; with a single one, index 0.
    f.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    return f;
}

// What the loads need from the database, filled by Prepare and then AddOpenPrizes. Positions carry
// meaning: a player's number is its index in playerTokens.
struct Setup {
    std::vector<std::string> playerTokens;
    std::vector<std::string> sessionTokens;  // session i belongs to player i % kPlayers
    int64_t freePrize = 0;
    // Paid prizes open for sign-ups: sign-up i = q·N + r is prize r of N, by player
    // (r + q·(N + 1)) % kPlayers (N + 1 prime to kPlayers: each pair once), so requests side by
    // side touch different prizes and different players.
    std::vector<int64_t> openPrizes;
};

// Players with login sessions, and `sessions` open mission sessions of today's free prize to be
// finished by the load.
bool Prepare(Connection& db, int sessions, Setup& out, std::string& error) {
    Clock clock;
    std::string now = clock.NowText();
    out.freePrize = PrizeRules::EnsureDailyFreePrize(db, now);
    // A single transaction for all the rows: with the default 3 seconds there are 90,000 sessions,
    // and a commit for each would make the preparation very slow.
    Transaction tx(db);
    std::vector<int64_t> ids;
    for (int i = 0; i < kPlayers; ++i) {
        std::string nick = "Carga" + std::to_string(i);
        db.Prepare(
              "INSERT INTO utilizadores (nome, nickname, nickname_chave, email, password_hash, "
              "data_nascimento, email_confirmado, criado_em) VALUES (?, ?, lower(?), ?, '!', "
              "'1990-01-01', 1, ?)")
            .Bind(nick, nick, nick, nick + "@carga.local", now)
            .Run();
        ids.push_back(db.LastInsertId());
        // Far more than the sign-ups can spend: a prize costs 1 token and each player signs up at
        // most once per prize, 1,802 of them in a default run.
        TokenLedger::Apply(db, ids.back(), 1000000, "bonus_conta_nova", "", now);
        auto s = Sessions::Create(db, ids.back(), now, 24);
        // A failed login session still adds an empty token, so that the later players keep their
        // index.
        out.playerTokens.push_back(s ? s->token : "");
    }
    for (int i = 0; i < sessions; ++i) {
        // The table gets only the digest; the token itself is kept in memory for the load to send.
        std::string token = SecureToken::New();
        db.Prepare(
              "INSERT INTO sessoes_missao (id_usuario, id_premio, token_digest, estado, "
              "tentativa_numero, data_inicio) VALUES (?, ?, ?, 'aberta', 1, ?)")
            .Bind(ids[static_cast<size_t>(i % kPlayers)], out.freePrize, SecureToken::Digest(token),
                  now)
            .Run();
        out.sessionTokens.push_back(token);
    }
    if (!tx.Commit()) {
        error = db.ErrorText();
        return false;
    }
    return true;
}

// Paid prizes open for sign-ups, enough for `signUps`; made after the catalogue's load, which
// they would otherwise weigh down.
bool AddOpenPrizes(Connection& db, int signUps, Setup& out, std::string& error) {
    Clock clock;
    std::string now = clock.NowText();
    Transaction tx(db);
    // The prizes begin two days from now and end after five, so none of them starts while the load
    // is signing players up.
    std::string start = DateTime::AddSeconds(now, 2 * 86400),
                end = DateTime::AddSeconds(now, 5 * 86400);
    // N + 1 prime to kPlayers (50): N + 1 odd and not a multiple of 5.
    int count = signUps / kPlayers + 1;
    while ((count + 1) % 2 == 0 || (count + 1) % 5 == 0) ++count;
    // With the default 3 seconds signUps is 90,000: count begins at 1,801, moves on to 1,802
    // because 1,802 is even, and stops there since 1,803 is odd and no multiple of 5. That gives
    // 1,802 × 50 = 90,100 distinct pairs.
    for (int i = 0; i < count; ++i) {
        db.Prepare(
              "INSERT INTO premios (nome_premio, descricao, numero_inscricoes, valor_centimos, "
              "custo_tokens, ativo, imagem1, data_inicio, data_termino, data_termino_original, "
              "liquidado, criado_em) VALUES (?, '', 1, 100, 1, 1, '', ?, ?, ?, 0, ?)")
            .Bind("Carga " + std::to_string(i), start, end, end, now)
            .Run();
        out.openPrizes.push_back(db.LastInsertId());
    }
    if (!tx.Commit()) {
        error = db.ErrorText();
        return false;
    }
    return true;
}

// One line of the final table: a backend and its three loads.
struct Row {
    std::string name;
    Figure premios, finalizar, inscrever;
};

// Starts the processes on one database, fills it through a connection of its own, then runs the
// three loads in turn. False, with a message on stderr, when a server does not start or the data
// cannot be written; `row` may then be partly filled.
bool Measure(const std::string& name, const std::string& db, int processes, double seconds,
             const std::string& dir, Row& row) {
    std::vector<std::unique_ptr<Child>> servers;
    for (int i = 0; i < processes; ++i) {
        servers.push_back(std::make_unique<Child>());
        if (!servers.back()->Start(db, dir, i)) {
            std::fprintf(stderr, "server_scale: %s: the server did not start (see %s)\n",
                         name.c_str(), (dir + "/server" + std::to_string(i) + ".log").c_str());
            return false;
        }
    }
    auto target = DatabaseTarget::Parse(db);
    // Holds the reason for whichever step fails first: parsing the target, opening it, or Prepare.
    std::string error = target.message;
    std::unique_ptr<Connection> conn;
    if (target) {
        auto opened = target->Open(nullptr);
        if (opened)
            conn = std::move(*opened);
        else
            error = opened.message;
    }
    Setup setup;
    // Enough open sessions for the finishes of the fastest backend here, with room to spare.
    int sessions = static_cast<int>(30000 * seconds);
    if (!conn || !Prepare(*conn, sessions, setup, error)) {
        std::fprintf(stderr, "server_scale: %s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    row.name = name;
    // Warm up.
    Load(servers, 0.5, [&](httplib::Client& cli, int c) {
        return cli.Get("/api/get_premios.php",
                       {{"Authorization", "Bearer " + setup.playerTokens[static_cast<size_t>(c)]}});
    });
    row.premios = Load(servers, seconds, [&](httplib::Client& cli, int c) {
        return cli.Get("/api/get_premios.php",
                       {{"Authorization", "Bearer " + setup.playerTokens[static_cast<size_t>(c)]}});
    });
    // Shared by all the connections, so each open session goes to one request only, whichever
    // process receives it.
    std::atomic<size_t> next{0};
    const std::string prize = std::to_string(setup.freePrize);
    row.finalizar = Load(servers, seconds, [&](httplib::Client& cli, int) -> httplib::Result {
        size_t i = next.fetch_add(1);
        // Once the sessions run out, another path is requested instead of finishing one twice.
        if (i >= setup.sessionTokens.size()) return cli.Get("/api/sem-sessoes");
        // The same i % kPlayers as in Prepare, so the token sent is that of the session's owner.
        httplib::Params f = {{"auth_token", setup.playerTokens[i % kPlayers]},
                             {"id_premio", prize},
                             {"token_sessao", setup.sessionTokens[i]},
                             {"numero_respostas_certas", "0"},
                             {"numero_pontos_total", "150000"},
                             {"tempo_total", "190.50"}};
        // Eight questions with id -1 and an empty answer, in keeping with the zero right answers
        // above.
        for (int n = 1; n <= 8; ++n) {
            f.emplace("id_pergunta" + std::to_string(n), "-1");
            f.emplace("resposta_dada" + std::to_string(n), "");
        }
        return cli.Post("/api/finalizar_missao.php", f);
    });
    if (!AddOpenPrizes(*conn, sessions, setup, error)) {
        std::fprintf(stderr, "server_scale: %s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    // The bench's own connection is not needed any more and is closed before the sign-ups are
    // measured.
    conn.reset();
    std::atomic<size_t> nextSignUp{0};
    row.inscrever = Load(servers, seconds, [&](httplib::Client& cli, int) -> httplib::Result {
        size_t i = nextSignUp.fetch_add(1), n = setup.openPrizes.size();
        // Beyond n × kPlayers the pairs would start to repeat.
        if (i >= n * kPlayers) return cli.Get("/api/sem-premios");
        // With n = 1,802, request 0 is prize 0 by player 0, and request 1,802 is prize 0 again by
        // player 1,803 % 50 = 3. Each further round moves on by 3, which reaches all 50 players
        // before any comes back.
        size_t r = i % n, q = i / n, player = (r + q * (n + 1)) % kPlayers;
        return cli.Post("/api/inscrever_missao.php",
                        httplib::Params{{"auth_token", setup.playerTokens[player]},
                                        {"id_premio", std::to_string(setup.openPrizes[r])}});
    });
    return true;
}

}  // namespace

int main() {
    // Writing to a connection the other side has closed then gives an error instead of ending the
    // bench.
    signal(SIGPIPE, SIG_IGN);
    double seconds = 3;
    // At least one second; text that is not a number reads as 0 and so becomes 1.
    if (const char* s = std::getenv("SERVER_SCALE_SECONDS")) seconds = std::max(1.0, std::atof(s));
    // A writable array, because mkdtemp puts the chosen name in place of the Xs.
    char tmpl[] = "/tmp/agente-scale-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    std::string dir = tmpl;
    // The cluster runs as another user, who must reach its folder inside this one.
    chmod(dir.c_str(), 0755);
    std::string cluster = dir + "/pg";
    if (Run({kCluster, "start", cluster}) != 0) {
        std::fprintf(stderr, "server_scale: the PostgreSQL cluster did not start (%s)\n",
                     kCluster.c_str());
        std::filesystem::remove_all(dir);
        return 1;
    }
    std::string base;
    std::getline(std::ifstream(cluster + "/url"), base);
    // Creates a database in the cluster and gives its URL: the base up to and including ":///",
    // then the name, then the query from '?' on. The base must hold both marks.
    auto database = [&](const std::string& name) {
        auto admin = DatabaseTarget::Parse(base)->Open(nullptr);
        if (admin) (*admin)->Exec(("CREATE DATABASE " + name).c_str());
        size_t start = base.find(":///"), end = base.find('?');
        return base.substr(0, start + 4) + name + base.substr(end);
    };

    std::vector<Row> rows(3);
    // && stops at the first failure, and each PostgreSQL database is created only when its turn
    // comes.
    bool ok = Measure("SQLite, 1 processo", dir + "/server.db", 1, seconds, dir, rows[0]) &&
              Measure("PostgreSQL, 1 processo", database("um"), 1, seconds, dir, rows[1]) &&
              Measure("PostgreSQL, 4 processos", database("quatro"), 4, seconds, dir, rows[2]);
    // Stopped before its folder is deleted, and also when a measurement failed.
    Run({kCluster, "stop", cluster});
    std::filesystem::remove_all(dir);
    if (!ok) return 1;

    std::printf("%-26s %26s %32s %32s\n", "", "get_premios", "finalizar_missao",
                "inscrever_missao");
    // SQLite is rows[0], the divisor of every ratio, so its own line shows 1.00x.
    for (const Row& r : rows) {
        std::printf(
            "%-26s %9.0f req/s %5.2fx p99 %6.2f ms   %9.0f req/s %5.2fx p99 %6.2f ms   %9.0f "
            "req/s %5.2fx p99 %6.2f ms\n",
            r.name.c_str(), r.premios.rps, r.premios.rps / rows[0].premios.rps, r.premios.p99Ms,
            r.finalizar.rps, r.finalizar.rps / rows[0].finalizar.rps, r.finalizar.p99Ms,
            r.inscrever.rps, r.inscrever.rps / rows[0].inscrever.rps, r.inscrever.p99Ms);
        for (const Figure* f : {&r.premios, &r.finalizar, &r.inscrever})
            if (f->errors)
                std::printf("%-26s   refused or failed answers: %ld (first: %s)\n", "", f->errors,
                            f->firstError.c_str());
    }
    std::printf(
        "(%u cores; %d keep-alive connections spread over the processes, %.0f s each;"
        " ratios to SQLite in this run; each finish closes a fresh session)\n",
        std::thread::hardware_concurrency(), kConnections, seconds);
    return 0;
}
