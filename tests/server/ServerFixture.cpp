// Starts agente-server in-process for the tests.
#include "tests/server/ServerFixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/core/DateTime.h"
#include "server/domain/Sessions.h"
#include "server/domain/TokenLedger.h"
#include "tests/server/PgTestCluster.h"

namespace agente::server::test {

// Gives each test a running server, ways to seed its database, and an HTTP client to question it.
// SetUp fills the options, lets the suite change them, then starts the app; the helpers after it
// depend on app_, and TearDown undoes the work in reverse. Seeding helpers write through the app's
// own connection pool and clock, while requests travel over a socket and come back as one plain
// answer struct. The mission helpers build on Post, so they pass through the same routes as a
// client.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Postgres ? "PostgreSQL" : "SQLite";
}

void ServerFixture::SetUp() {
    // With port 0 the system picks a free port, so test programs can run side by side; requests
    // ask the app for the real one.
    options_.port = 0;
    if (GetParam() == Backend::Postgres) {
        std::string error;
        pgUrl_ = PgTestCluster::NewDatabase(error);
        ASSERT_FALSE(pgUrl_.empty()) << error;
        options_.db = pgUrl_;
        // Few connections each, so that the parallel test programs fit the cluster's limit
        // on a machine with many cores.
        options_.dbConnections = 4;
    } else {
        options_.db = dir_.File("server.db");
    }
    options_.outbox = dir_.File("outbox");
    options_.quiet = true;
    options_.demoEmail = "demo@agente.local";
    options_.demoPassword = "agente123";
    // Runs after the defaults, so a suite's override wins, and before the app is built from these
    // options.
    Configure(options_);
    app_ = std::make_unique<ServerApp>(options_);
    Status started = app_->Start();
    ASSERT_TRUE(started) << started.message;
    app_->ServeInBackground();
}

// GoogleTest calls this even when an assertion in SetUp failed, hence the checks for an app or
// database that was never made. The app goes first because PostgreSQL refuses to drop a database
// that still has connections.
void ServerFixture::TearDown() {
    if (app_) app_->Stop();
    app_.reset();
    if (!pgUrl_.empty()) PgTestCluster::DropDatabase(pgUrl_);
}

namespace {
HttpAnswer ToAnswer(const httplib::Result& r) {
    HttpAnswer a;
    // No HTTP answer at all (refused, cut or timed out) leaves status 0 and null json.
    if (!r) return a;
    a.status = r->status;
    a.body = r->body;
    a.contentType = r->get_header_value("Content-Type");
    // Parsing without exceptions yields a discarded value for a body that is not JSON; it becomes
    // null so that tests can inspect it like any other.
    a.json = nlohmann::json::parse(r->body, nullptr, false);
    if (a.json.is_discarded()) a.json = nullptr;
    return a;
}
}  // namespace

HttpAnswer ServerFixture::Get(const std::string& pathAndQuery, const std::string& bearer) {
    httplib::Client cli("127.0.0.1", app_->Port());
    httplib::Headers headers;
    if (!bearer.empty()) headers.emplace("Authorization", "Bearer " + bearer);
    return ToAnswer(cli.Get(pathAndQuery, headers));
}

namespace {
std::string FormBody(const Fields& fields) {
    std::string body;
    for (const auto& [k, v] : fields) {
        if (!body.empty()) body += '&';
        body +=
            httplib::detail::encode_query_param(k) + "=" + httplib::detail::encode_query_param(v);
    }
    return body;
}
}  // namespace

HttpAnswer ServerFixture::Post(const std::string& path, const Fields& fields,
                               const std::string& bearer) {
    httplib::Client cli("127.0.0.1", app_->Port());
    httplib::Headers headers;
    if (!bearer.empty()) headers.emplace("Authorization", "Bearer " + bearer);
    return ToAnswer(cli.Post(path, headers, FormBody(fields), "application/x-www-form-urlencoded"));
}

HttpAnswer ServerFixture::PostFrom(const std::string& address, const std::string& path,
                                   const Fields& fields, const std::string& forwardedFor) {
    httplib::Client cli("127.0.0.1", app_->Port());
    // An address rather than an interface name: the library binds the socket to it.
    cli.set_interface(address);
    httplib::Headers headers;
    if (!forwardedFor.empty()) headers.emplace("X-Forwarded-For", forwardedFor);
    return ToAnswer(cli.Post(path, headers, FormBody(fields), "application/x-www-form-urlencoded"));
}

// The body goes out exactly as given, without form encoding, so a test can send malformed input.
HttpAnswer ServerFixture::PostRaw(const std::string& path, const std::string& body,
                                  const std::string& contentType) {
    httplib::Client cli("127.0.0.1", app_->Port());
    return ToAnswer(cli.Post(path, body, contentType));
}

Player ServerFixture::NewPlayer(const std::string& nickname, int64_t tokens) {
    Player p;
    p.nickname = nickname;
    p.email = nickname + "@teste.agente.local";
    auto db = app_->Context().pool.Acquire();
    std::string now = app_->Context().clock.NowText();
    db->Prepare(
          "INSERT INTO utilizadores (nome, nickname, nickname_chave, email, password_hash, "
          "data_nascimento, email_confirmado, criado_em) VALUES (?, ?, lower(?), ?, '!', "
          "'1990-01-01', 1, ?)")
        .Bind("Jogador " + nickname, nickname, nickname, p.email, now)
        .Run();
    // Read straight after the INSERT, before the ledger and session calls use the same connection.
    p.id = db->LastInsertId();
    // Tokens are credited through the ledger, not in the INSERT; zero or less makes no ledger
    // call.
    if (tokens > 0) TokenLedger::Apply(*db, p.id, tokens, "teste", "", now);
    auto s = Sessions::Create(*db, p.id, now, 24);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. On
    // failure the player comes back with an empty token.
    EXPECT_FALSE(db->HasError()) << db->ErrorText();
    if (s) p.token = s->token;
    return p;
}

// Both times count from the server's clock, so earlier calls to Advance shift them too.
int64_t ServerFixture::AddPrize(const PrizePlan& s) {
    auto db = app_->Context().pool.Acquire();
    std::string now = app_->Context().clock.NowText();
    std::string inicio = DateTime::AddSeconds(now, s.startsIn);
    std::string fim = DateTime::AddSeconds(now, s.endsIn);
    // The end is stored twice, as current and as original. The liquidado column is 1 for a prize
    // that is free or already started, else 0: the default plan (cost 5, starting in 3600 s)
    // stores 0, and startsIn = -60 stores 1.
    db->Prepare(
          "INSERT INTO premios (nome_premio, descricao, numero_inscricoes, valor_centimos, "
          "custo_tokens, ativo, imagem1, data_inicio, data_termino, data_termino_original, "
          "liquidado, criado_em) VALUES (?, 'descrição', ?, ?, ?, 1, '/imagens/x.png', ?, ?, ?, "
          "?, ?)")
        .Bind(s.nome, s.minimo, s.valorCentimos, s.custo, inicio, fim, fim,
              s.custo <= 0 || s.startsIn <= 0 ? 1 : 0, now)
        .Run();
    EXPECT_FALSE(db->HasError()) << db->ErrorText();
    return db->LastInsertId();
}

void ServerFixture::AddQuestion(int64_t id, const std::string& region, int right) {
    auto db = app_->Context().pool.Acquire();
    db->Prepare(
          "INSERT INTO perguntas (id_pergunta, localizacao, pergunta, hipotese1, hipotese2, "
          "hipotese3, resposta_certa) VALUES (?, ?, ?, 'a', 'b', 'c', ?)")
        .Bind(id, region, "Pergunta " + std::to_string(id) + "?", right)
        .Run();
    EXPECT_FALSE(db->HasError()) << db->ErrorText();
}

std::string ServerFixture::StartMission(const Player& p, int64_t prize, HttpAnswer* answer) {
    HttpAnswer a = Post("/api/iniciar_missao.php", {{"auth_token", p.token},
                                                    {"id_premio", std::to_string(prize)},
                                                    {"origem_inicio", "Linux"}});
    // Copied before the check, so the caller can also read a refusal.
    if (answer) *answer = a;
    // value() throws on anything but an object, so a null or non-JSON answer must be ruled out
    // first.
    if (a.json.is_object() && a.json.value("ok", false))
        return a.json.value("token_sessao", std::string());
    return {};
}

HttpAnswer ServerFixture::Finish(const Player& p, int64_t prize, const std::string& token,
                                 const std::vector<std::pair<int64_t, std::string>>& slots,
                                 const std::string& certas, const std::string& pontos,
                                 const std::string& tempo) {
    Fields f = {{"auth_token", p.token},         {"id_premio", std::to_string(prize)},
                {"token_sessao", token},         {"numero_respostas_certas", certas},
                {"numero_pontos_total", pontos}, {"tempo_total", tempo}};
    // All eight numbered pairs are sent, counting from 1. With two slots, id_pergunta1 and 2 carry
    // them and 3 to 8 are filler; slots past the eighth are dropped.
    for (size_t n = 0; n < 8; ++n) {
        std::string k = std::to_string(n + 1);
        f.push_back({"id_pergunta" + k, n < slots.size() ? std::to_string(slots[n].first) : "-1"});
        f.push_back({"resposta_dada" + k, n < slots.size() ? slots[n].second : ""});
    }
    return Post("/api/finalizar_missao.php", f);
}

int64_t ServerFixture::Balance(int64_t userId) {
    return Scalar("SELECT numero_tokens FROM utilizadores WHERE id = ?", userId);
}

// Reads the first column of the first row. No row gives -1, which a stored -1 would look like;
// Balance therefore returns -1 for an unknown user.
int64_t ServerFixture::Scalar(const std::string& sql, int64_t arg) {
    auto db = app_->Context().pool.Acquire();
    Statement& st = db->Prepare(sql).Bind(arg);
    int64_t v = st.Step() ? st.Int(0) : -1;
    // Ends the read before the connection is released; the value has to be taken out first.
    st.Reset();
    EXPECT_FALSE(db->HasError()) << db->ErrorText();
    return v;
}

std::vector<std::string> ServerFixture::OutboxFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(options_.outbox, ec))
        files.push_back(e.path().string());
    // Directory order is unspecified; sorting makes the list, and the text joined from it,
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ServerFixture::OutboxText() {
    std::string all;
    for (const auto& f : OutboxFiles()) {
        std::ifstream in(f);
        // A new stream for each file: inserting an empty file's buffer sets the fail bit, which
        // would make a shared stream ignore the files after it.
        std::stringstream ss;
        ss << in.rdbuf();
        all += ss.str();
    }
    return all;
}

}  // namespace agente::server::test
