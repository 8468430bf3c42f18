// agente-server as a program: started as a child on port 0 it prints exactly one line with its
// real port, serves, keeps secrets out of its log, stops on SIGTERM and restarts on the same
// database; the admin subcommands work on the database file beside it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/server/ChildServer.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace agente::server::test {
namespace {

class ServerProcess : public ::testing::Test {
protected:
    testsupport::TempDir dir_{"agente-server-proc"};
    std::string db_ = dir_.File("server.db");
};

TEST_F(ServerProcess, PrintsOneLineKeepsSecretsOutOfItsLogAndRestartsOnTheSameDatabase) {
    std::vector<std::string> args = {"--port",           "0",    "--db",           db_,
                                     "--seed",           "demo", "--auto-confirm", "--outbox",
                                     dir_.File("outbox")};
    std::string log = dir_.File("server.log");
    nlohmann::json firstBank, firstCatalogue;
    {
        ChildServer s;
        ASSERT_TRUE(s.Start(args, log)) << s.FirstLine() << ReadFile(log);
        EXPECT_GT(s.Port(), 0);
        nlohmann::json v = s.Get("/api/get_versao.php");
        EXPECT_EQ(v["numero_versao"], AGENTE_VERSION);
        nlohmann::json login =
            s.Post("/api/login.php", {{"email", "demo@agente.local"}, {"password", "agente123"}});
        ASSERT_EQ(login["ok"], true);
        std::string token = login["auth_token"];
        s.Post("/api/inscrever_missao.php", {{"auth_token", token}, {"id_premio", "2"}});
        // A token in a query string, its name written plainly, in capitals or percent-encoded
        // (the server reads all three as auth_token), never reaches the log.
        for (const char* name : {"auth_token", "AUTH_TOKEN", "auth%5Ftoken", "auth%5ftoken"})
            s.Get(std::string("/api/get_perfil.php?") + name + "=" + token + "&x=1");
        EXPECT_EQ(s.Get("/api/get_perfil.php?auth%5Ftoken=" + token)["ok"], true);
        firstBank = s.Get("/api/get_perguntas.php")["perguntas"];
        firstCatalogue = s.Get("/api/get_premios.php")["premios"];
        std::string rest;
        EXPECT_EQ(s.Stop(rest), 0);
        EXPECT_EQ(rest, "");
        std::string text = ReadFile(log);
        EXPECT_NE(text.find("demo@agente.local"), std::string::npos);
        EXPECT_NE(text.find("POST /api/login.php 200"), std::string::npos);
        EXPECT_EQ(text.find("agente123"), std::string::npos);
        EXPECT_EQ(text.find(token), std::string::npos);
        EXPECT_NE(text.find("auth%5Ftoken=[REDACTED]&x=1"), std::string::npos) << text;
    }
    ChildServer again;
    ASSERT_TRUE(again.Start(args, log)) << ReadFile(log);
    EXPECT_EQ(again.Get("/api/get_perguntas.php")["perguntas"].size(), firstBank.size());
    std::vector<int64_t> a, b;
    for (const auto& p : firstCatalogue) a.push_back(p["id_premio"]);
    nlohmann::json later = again.Get("/api/get_premios.php");
    for (const auto& p : later["premios"]) b.push_back(p["id_premio"]);
    EXPECT_EQ(a, b);
    EXPECT_EQ(again.Post("/api/login.php",
                         {{"email", "demo@agente.local"}, {"password", "agente123"}})["ok"],
              true);
}

TEST_F(ServerProcess, ADbThatIsNotAFileOrAReachablePostgresUrlStopsTheStartWithTheReason) {
    struct Case {
        std::string db;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"mysql://127.0.0.1/agente", 2, "esquema desconhecido"},
        {"postgresql://agente:segredo@127.0.0.1/agente", 2, "PGPASSWORD"},
        {"postgresql:///agente?host=" + dir_.File("sem-servidor"), 1, "sem-servidor/.s.PGSQL"},
    };
    std::string out = dir_.File("start.txt");
    for (const Case& c : cases) {
        EXPECT_EQ(RunProgram({"--port", "0", "--db", c.db, "--outbox", dir_.File("outbox")}, out),
                  c.exitCode)
            << c.db;
        std::string text = ReadFile(out);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(text.find("segredo"), std::string::npos) << text;
    }
    // Nothing was taken for a file name: no folder named after a scheme appeared.
    for (const char* folder : {"mysql:", "postgresql:"})
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
}

// A port another server already serves is a refusal at start: two servers never share one port
// and split its requests between their databases.
TEST_F(ServerProcess, APortAnotherServerServesStopsTheStart) {
    ChildServer first;
    ASSERT_TRUE(
        first.Start({"--port", "0", "--db", db_, "--seed", "demo", "--outbox", dir_.File("outbox")},
                    dir_.File("first.log")))
        << first.FirstLine();
    ChildServer second;  // stopped by its destructor if it ever served
    std::string log = dir_.File("second.log");
    EXPECT_FALSE(second.Start({"--port", std::to_string(first.Port()), "--db",
                               dir_.File("second.db"), "--outbox", dir_.File("outbox2")},
                              log))
        << "a second server serves the same port";
    EXPECT_NE((second.FirstLine() + ReadFile(log)).find("porta ocupada"), std::string::npos)
        << second.FirstLine() << ReadFile(log);
    EXPECT_EQ(first.Get("/api/get_versao.php")["ok"], true) << "the first server serves on";
    std::string rest;
    EXPECT_EQ(first.Stop(rest), 0);
}

TEST_F(ServerProcess, AdminCommandsWorkOnTheDatabaseOfARunningServer) {
    ChildServer s;
    std::string log = dir_.File("server.log"), out = dir_.File("admin.txt");
    // The game's own protocol, whose question bank carries its key.
    ASSERT_TRUE(s.Start(
        {"--port", "0", "--db", db_, "--outbox", dir_.File("outbox"), "--client-scoring"}, log));
    ASSERT_EQ(s.Post("/api/register.php", {{"nome", "Ana"},
                                           {"nickname", "Ana"},
                                           {"email", "ana@t.pt"},
                                           {"password", "segredo123"},
                                           {"data_nascimento", "1990-01-01"}})["ok"],
              true);
    httplib::Params login = {{"email", "ana@t.pt"}, {"password", "segredo123"}};
    EXPECT_EQ(s.Post("/api/login.php", login)["ok"], false);
    EXPECT_EQ(RunProgram({"admin", "confirm", "ana@t.pt", "--db", db_}, out), 0) << ReadFile(out);
    EXPECT_EQ(s.Post("/api/login.php", login)["ok"], true);
    EXPECT_EQ(RunProgram({"admin", "confirm", "ninguem@t.pt", "--db", db_}, out), 1);

    EXPECT_EQ(
        RunProgram({"admin", "set-config", "mensagem_publica", "Olá, agentes!", "--db", db_}, out),
        0);
    EXPECT_EQ(RunProgram({"admin", "set-config", "preco_token", "abc", "--db", db_}, out), 1);
    EXPECT_EQ(RunProgram({"admin", "set-config", "manutencao", "s", "--db", db_}, out), 0);
    nlohmann::json cfg = s.Get("/api/get_configuracao_app.php");
    EXPECT_EQ(cfg["mensagem_publica"], "Olá, agentes!");
    EXPECT_EQ(cfg["manutencao"], "S");
    EXPECT_EQ(s.Post("/api/login.php", login)["msg"], "Servidor em manutenção.");
    EXPECT_EQ(RunProgram({"admin", "set-config", "manutencao", "N", "--db", db_}, out), 0);
    EXPECT_EQ(RunProgram({"admin", "set-config", "numero_versao", "9.9.9", "--db", db_}, out), 0);
    EXPECT_EQ(s.Get("/api/get_versao.php")["numero_versao"], "9.9.9");

    std::string picture = dir_.File("foto.png");
    {
        std::ofstream f(picture, std::ios::binary);
        f << std::string("\x89PNG\r\n\x1a\n", 8) << "resto";
    }
    EXPECT_EQ(RunProgram({"admin", "add-image", picture, "--db", db_}, out), 0) << ReadFile(out);
    EXPECT_EQ(ReadFile(out), "/imagens/foto.png\n");
    std::time_t now = std::time(nullptr);
    char start[32], end[32];
    std::time_t t1 = now + 2 * 86400, t2 = now + 5 * 86400;
    std::strftime(start, sizeof start, "%Y-%m-%d %H:%M:%S", std::localtime(&t1));
    std::strftime(end, sizeof end, "%Y-%m-%d %H:%M:%S", std::localtime(&t2));
    EXPECT_EQ(RunProgram({"admin", "add-prize", "--db", db_, "--nome", "Tablet", "--inicio", start,
                          "--fim", end, "--custo", "4", "--minimo", "2", "--valor", "199.90",
                          "--imagem", "/imagens/foto.png"},
                         out),
              0)
        << ReadFile(out);
    EXPECT_EQ(RunProgram({"admin", "add-prize", "--db", db_, "--nome", "Mesmo dia", "--inicio",
                          start, "--fim", std::string(start).substr(0, 10) + " 23:59:59", "--custo",
                          "4", "--minimo", "2", "--valor", "1.00"},
                         out),
              1);
    bool found = false;
    nlohmann::json catalogue = s.Get("/api/get_premios.php");
    for (const auto& p : catalogue["premios"])
        if (p["nome_premio"] == "Tablet") {
            found = true;
            EXPECT_EQ(p["custo_tokens"], 4);
            EXPECT_DOUBLE_EQ(p["valor_premio"].get<double>(), 199.9);
            EXPECT_EQ(p["imagem1"], "/imagens/foto.png");
        }
    EXPECT_TRUE(found);
    httplib::Client cli("127.0.0.1", s.Port());
    auto img = cli.Get("/imagens/foto.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->status, 200);

    EXPECT_EQ(RunProgram({"admin", "add-question", "--db", db_, "--regiao", "Oceano Índico",
                          "--pergunta", "Qual é a capital das Seicheles?", "--a", "Vitória", "--b",
                          "Malé", "--c", "Moroni", "--certa", "a"},
                         out),
              0)
        << ReadFile(out);
    EXPECT_EQ(RunProgram({"admin", "add-question", "--db", db_, "--regiao", "Marte", "--pergunta",
                          "?", "--a", "1", "--b", "2", "--c", "3", "--certa", "A"},
                         out),
              1);
    nlohmann::json bank = s.Get("/api/get_perguntas.php")["perguntas"];
    ASSERT_EQ(bank.size(), 1u);
    EXPECT_EQ(bank[0]["localizacao"], "Oceano Índico");
    EXPECT_EQ(bank[0]["resposta_certa"], "1");
    EXPECT_EQ(RunProgram({"admin", "add-tokens", "ana@t.pt", "25", "--db", db_}, out), 0);
    EXPECT_EQ(ReadFile(out), "saldo de ana@t.pt: 25 tokens\n");
}

TEST_F(ServerProcess, ServesHttpsWithTheGivenCertificate) {
    std::string cert = dir_.File("cert.pem"), key = dir_.File("key.pem"),
                out = dir_.File("openssl.txt");
    std::vector<std::string> args = {"openssl",  "req",
                                     "-x509",    "-newkey",
                                     "rsa:2048", "-nodes",
                                     "-keyout",  key,
                                     "-out",     cert,
                                     "-days",    "1",
                                     "-subj",    "/CN=localhost",
                                     "-addext",  "subjectAltName=DNS:localhost,IP:127.0.0.1"};
    pid_t pid = 0;
    auto argv = Argv(args);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_EQ(posix_spawnp(&pid, "openssl", &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(out);

    ChildServer s;
    ASSERT_TRUE(s.Start({"--port", "0", "--db", db_, "--tls-cert", cert, "--tls-key", key},
                        dir_.File("server.log")))
        << s.FirstLine();
    EXPECT_EQ(s.FirstLine().rfind("agente-server: listening on https://127.0.0.1:", 0), 0u);
    httplib::SSLClient cli("127.0.0.1", s.Port());
    cli.set_ca_cert_path(cert.c_str());
    cli.enable_server_certificate_verification(true);
    auto r = cli.Get("/api/get_versao.php");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(nlohmann::json::parse(r->body)["numero_versao"], AGENTE_VERSION);
    EXPECT_EQ(
        RunProgram({"--port", "0", "--db", db_, "--tls-cert", cert, "--tls-key", dir_.File("nope")},
                   out),
        1);
}

}  // namespace
}  // namespace agente::server::test
