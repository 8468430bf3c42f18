// Bad input over HTTP: missing fields, wrong types, SQL metacharacters, invalid text and huge
// bodies are refused with a clear message and change nothing; error statuses still answer JSON.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>

#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

using ServerInput = ServerFixture;

// Equal snapshots mean the same number of rows in each listed table, in the same order, and the
// same balance for one player. A column changed in place does not show, unless it alters that
// balance.
struct Snapshot {
    std::vector<int64_t> counts;
    int64_t balance;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(ServerFixture& f, int64_t player) {
    Snapshot s;
    // A table name cannot be a bound SQL parameter, so it is joined into the text; that is
    // acceptable because the names are literals from this list. "? > 0" bound to 1 holds for every
    // row, so the count covers the whole table.
    for (const char* table :
         {"utilizadores", "sessoes", "inscricoes", "sessoes_missao", "resultados", "respostas",
          "encomendas", "movimentos_tokens", "premios", "perguntas"})
        s.counts.push_back(
            f.Scalar(std::string("SELECT COUNT(*) FROM ") + table + " WHERE ? > 0", 1));
    s.balance = f.Balance(player);
    return s;
}

TEST_P(ServerInput, MissingOrMalformedFieldsAreRefusedWithAClearMessageAndChangeNothing) {
    Player ana = NewPlayer("Ana", 50);
    int64_t prize = AddPrize({});
    std::string p = std::to_string(prize);
    const std::string auth = "Sessão inválida ou expirada.";
    const std::string badPrize = "Identificador de prémio inválido.";
    struct Case {
        bool post;
        std::string path;
        Fields fields;
        bool bearer;
        std::string msg;
    };
    const std::vector<Case> cases = {
        {true, "/api/inscrever_missao.php", {{"auth_token", ana.token}}, false, badPrize},
        {true,
         "/api/inscrever_missao.php",
         {{"auth_token", ana.token}, {"id_premio", p + "; DROP TABLE premios"}},
         false,
         badPrize},
        {true,
         "/api/inscrever_missao.php",
         {{"auth_token", ana.token}, {"id_premio", "1.5"}},
         false,
         badPrize},
        {true, "/api/inscrever_missao.php", {{"id_premio", p}}, false, auth},
        {true,
         "/api/inscrever_missao.php",
         {{"auth_token", "' OR '1'='1"}, {"id_premio", p}},
         false,
         auth},
        {true,
         "/api/iniciar_missao.php",
         {{"auth_token", ana.token}, {"id_premio", "-3"}},
         false,
         badPrize},
        {true,
         "/api/cancelar_missao.php",
         {{"auth_token", ana.token}},
         false,
         "Sessão de jogo não encontrada."},
        {true,
         "/api/finalizar_missao.php",
         {{"auth_token", ana.token}, {"id_premio", p}},
         false,
         "Sessão de jogo não encontrada para este prémio."},
        {true, "/api/finalizar_missao.php", {{"auth_token", ana.token}}, false, badPrize},
        {false, "/api/get_estado_missao_utilizador.php?id_premio=abc", {}, true, badPrize},
        {false, "/api/get_estado_missao_utilizador.php?id_premio=" + p, {}, false, auth},
        {false, "/api/get_premio_detalhe.php", {}, false, badPrize},
        {false, "/api/get_premio_detalhe.php?id_premio=99999", {}, false, "Prémio não encontrado."},
        {false, "/api/get_resultados.php?id_premio=%27%20OR%201%3D1", {}, false, badPrize},
        {false,
         "/api/get_resultado_detalhe.php?id_resultado=",
         {},
         false,
         "Identificador de resultado inválido."},
        {false, "/api/get_premios_resultados.php", {}, false, auth},
        {true,
         "/api/reivindicar_premio.php",
         {{"auth_token", ana.token}},
         false,
         "Identificador de resultado inválido."},
        {true,
         "/api/reportar_pergunta.php",
         {{"auth_token", ana.token}, {"id_pergunta", "1"}, {"motivo", "outro"}},
         false,
         "Identificador de resultado inválido."},
        {true,
         "/api/paypal_create_order.php",
         {{"auth_token", ana.token}, {"numero_tokens", "1e3"}},
         false,
         "Número de tokens inválido."},
        {true,
         "/api/paypal_capture_order.php",
         {{"auth_token", ana.token}, {"paypal_order_id", "' OR '1'='1"}},
         false,
         "Pagamento não encontrado."},
        {true, "/api/register.php", {}, false, "O nome é obrigatório."},
        {true, "/api/login.php", {}, false, "O email é obrigatório."},
        {true, "/api/forgot_password_request.php", {}, false, "O email é obrigatório."},
        {true,
         "/api/update_perfil.php",
         {{"auth_token", ana.token}},
         false,
         "O nome é obrigatório."},
        {true,
         "/api/update_perfil.php",
         {{"auth_token", ana.token},
          {"nome", "Ana"},
          {"nickname", "Ana"},
          {"data_nascimento", "1990-01-01"},
          {"morada", std::string(201, 'x')}},
         false,
         "O campo morada é demasiado longo (máximo 200 caracteres)."},
        {true,
         "/api/update_perfil.php",
         {{"auth_token", ana.token},
          {"nome", "Ana\xff"},
          {"nickname", "Ana"},
          {"data_nascimento", "1990-01-01"}},
         false,
         "O nome contém caracteres inválidos."},
        {true,
         "/api/update_password.php",
         {{"auth_token", ana.token}},
         false,
         "A password é obrigatória."},
        {true, "/api/get_tentativas_gratis.php", {}, true, badPrize},
        {true, "/api/logout.php", {}, false, auth},
        {false, "/api/get_perfil.php", {}, false, auth},
    };
    Snapshot before = Take(*this, ana.id);
    for (const Case& c : cases) {
        std::string bearer = c.bearer ? ana.token : "";
        HttpAnswer a = c.post ? Post(c.path, c.fields, bearer) : Get(c.path, bearer);
        EXPECT_EQ(a.status, 200) << c.path;
        EXPECT_NE(a.contentType.find("application/json"), std::string::npos) << c.path;
        EXPECT_EQ(a.json["ok"], false) << c.path;
        EXPECT_EQ(a.json["msg"], c.msg) << c.path;
    }
    EXPECT_TRUE(Take(*this, ana.id) == before);
}

TEST_P(ServerInput, ErrorStatusesAnswerJsonAndTheServerKeepsServing) {
    // Holds the answer itself, so the requests run while the array is being built, in the order
    // listed, and all of them are done before the first check.
    struct Case {
        HttpAnswer answer;
        int status;
        std::string msg;
    };
    // 2 MiB, about twice the limit that the 413 message names.
    std::string huge(2 * 1024 * 1024, 'a');
    // The two long addresses sit on either side of the length limit: 8000 letters are still looked
    // up and give 404, 100000 give 414. "..%2Fserver.db" gets the same answer as an image that
    // does not exist, so the reply does not tell whether such a file is there.
    const Case cases[] = {
        {Get("/api/nao_existe.php"), 404, "Endereço desconhecido."},
        {Get("/api/login.php"), 405, "Método não permitido para este endereço."},
        {PostRaw("/api/login.php", "email=" + huge), 413, "Pedido demasiado grande (máximo 1 MB)."},
        {Get("/imagens/nao-existe.png"), 404, "Imagem não encontrada."},
        {Get("/imagens/..%2Fserver.db"), 404, "Imagem não encontrada."},
        {Get("/api/" + std::string(8000, 'a')), 404, "Endereço desconhecido."},
        {Get("/api/" + std::string(100000, 'a')), 414, "Endereço demasiado longo."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.answer.status, c.status) << c.msg;
        ASSERT_TRUE(c.answer.json.is_object()) << c.answer.body;
        EXPECT_EQ(c.answer.json["ok"], false);
        EXPECT_EQ(c.answer.json["msg"], c.msg);
    }
    // A body that is not a form is a request without fields.
    HttpAnswer json =
        PostRaw("/api/login.php", R"({"email":"a@b.pt","password":"x"})", "application/json");
    EXPECT_EQ(json.status, 200);
    EXPECT_EQ(json.json["msg"], "O email é obrigatório.");
    EXPECT_TRUE(Get("/api/get_versao.php").Ok());
}

// A POST with neither a length nor a body is an empty form: each route answers with its own
// refusal straight away, and the connection goes on serving.
TEST_P(ServerInput, APostWithoutALengthOrABodyIsAnEmptyForm) {
    struct Case {
        const char* path;
        const char* msg;
    };
    const Case cases[] = {
        {"/api/login.php", "O email é obrigatório."},
        {"/api/forgot_password_request.php", "O email é obrigatório."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Written by hand on a plain socket so that the request carries neither Content-Length nor
        // Transfer-Encoding.
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        // A server that waits for a body would hold the answer past this.
        timeval wait{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(App().Port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        std::string request = std::string("POST ") + c.path +
                              " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        ASSERT_EQ(send(fd, request.data(), request.size(), 0), ssize_t(request.size()));
        std::string answer;
        char buf[4096];
        // Reads until the server closes, as "Connection: close" asks, because one recv may return
        // part of the answer. On the 5 s timeout recv gives -1, the loop ends, and the check on
        // the status line fails instead of the test hanging.
        for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, size_t(n));
        close(fd);
        EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
        EXPECT_NE(answer.find(std::string("\"msg\":\"") + c.msg + "\""), std::string::npos)
            << answer;
    }
    EXPECT_TRUE(Get("/api/get_versao.php").Ok());
}

TEST_P(ServerInput, SqlMetacharactersAreKeptAsPlainText) {
    const std::string nick = "Rob'); DROP TABLE premios;--";
    HttpAnswer r = Post("/api/register.php", {{"nome", "Robert \"Bobby\" Tables"},
                                              {"nickname", nick},
                                              {"email", "o'brien@teste.pt"},
                                              {"password", "x' OR '1'='1"},
                                              {"data_nascimento", "1980-01-01"}});
    ASSERT_TRUE(r.Ok()) << r.body;
    EXPECT_EQ(r.json["nickname"], nick);
    EXPECT_EQ(r.json["email"], "o'brien@teste.pt");
    // Exactly one account in the whole table: the quotes neither dropped it nor added a second
    // row.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM utilizadores WHERE ? > 0", 1), 1);
    // Only the email repeats; nickname and password differ. The refusal shows that the address
    // with its quote was stored intact and that the lookup finds it again.
    HttpAnswer twice = Post("/api/register.php", {{"nome", "Outro"},
                                                  {"nickname", "x' OR 1=1 --"},
                                                  {"email", "o'brien@teste.pt"},
                                                  {"password", "12345678"},
                                                  {"data_nascimento", "1980-01-01"}});
    EXPECT_EQ(twice.json["msg"], "Já existe uma conta com este email.");
}

// Storage matters here, so each test above runs once for each backend in `kBackends`, and quoting
// and refusals must come out the same on all of them.
INSTANTIATE_TEST_SUITE_P(Storage, ServerInput, kBackends, BackendName);

}  // namespace
}  // namespace agente::server::test
