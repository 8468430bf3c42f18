// The configuration file of --config: its lines map onto the same options as the command line,
// the command line wins, and every bad line or repeated option is refused naming where it is.
#include <gtest/gtest.h>

#include <fstream>

#include "server/app/ServerOptions.h"
#include "tests/support/TempDir.h"

namespace agente::server::test {
namespace {

// Each call writes the same file name and truncates it, so a later call in one test replaces the
// earlier text. The temporary stream is closed at the end of its statement, so the text is on disk
// before the path is handed to the parser.
std::string Write(const testsupport::TempDir& dir, const std::string& text) {
    std::string path = dir.File("agente-server.conf");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

TEST(ServerConfigFile, ItsLinesSetTheOptionsAndTheCommandLineReplacesThem) {
    testsupport::TempDir dir("agente-config");
    // The text mixes the accepted forms: a comment, an empty line, spaces around the key and the
    // value or none around '=', a value with a space inside, and trusted-proxy both repeated and
    // as a comma list.
    std::string path = Write(dir,
                             "# a comment\n"
                             "\n"
                             "db = /srv/jogo/server.db\n"
                             "   port=9100  \n"
                             "seed = demo\n"
                             "auto-confirm = true\n"
                             "quiet = false\n"
                             "request-timeout = 20\n"
                             "trusted-proxy = 10.0.0.1\n"
                             "trusted-proxy = 10.0.0.2,fd00::7\n"
                             "public-url = https://jogo.example/a b\n");
    auto o = ServerOptions::Parse({"--config", path});
    ASSERT_TRUE(o.ok()) << o.message;
    EXPECT_EQ(o->configFile, path);
    EXPECT_EQ(o->db, "/srv/jogo/server.db");
    // The file sets no outbox, so this one is derived from the database's directory:
    // /srv/jogo/server.db gives /srv/jogo/outbox.
    EXPECT_EQ(o->outbox, "/srv/jogo/outbox");
    EXPECT_EQ(o->port, 9100);
    EXPECT_EQ(o->seed, "demo");
    EXPECT_TRUE(o->autoConfirm);
    EXPECT_FALSE(o->quiet);
    EXPECT_EQ(o->http.requestTimeoutSeconds, 20);
    EXPECT_EQ(o->publicUrl, "https://jogo.example/a b");
    for (const char* proxy : {"10.0.0.1", "10.0.0.2", "fd00::7"})
        EXPECT_EQ(o->trustedProxies.ClientOf(proxy, "203.0.113.5"), "203.0.113.5") << proxy;

    // The command line, before or after --config, replaces the file's value; a repeatable option
    // given there replaces the file's whole list.
    auto over = ServerOptions::Parse({"--port", "0", "--config", path, "--db", "/tmp/outro.db",
                                      "--trusted-proxy", "10.0.0.9", "--quiet"});
    ASSERT_TRUE(over.ok()) << over.message;
    EXPECT_EQ(over->port, 0);
    EXPECT_EQ(over->db, "/tmp/outro.db");
    // The default outbox must be worked out after the command line has replaced db. Worked out
    // from the file's value it would still be /srv/jogo/outbox.
    EXPECT_EQ(over->outbox, "/tmp/outbox");
    EXPECT_TRUE(over->quiet);
    EXPECT_EQ(over->seed, "demo");
    EXPECT_EQ(over->trustedProxies.ClientOf("10.0.0.9", "203.0.113.5"), "203.0.113.5");
    EXPECT_EQ(over->trustedProxies.ClientOf("10.0.0.1", "203.0.113.5"), "10.0.0.1");
}

TEST(ServerConfigFile, BadLinesAndRepeatsAreRefusedNamingTheFileAndLine) {
    testsupport::TempDir dir("agente-config");
    struct Case {
        const char* file;
        std::vector<std::string> extra;
        std::string error;  // with FILE standing for the file's path
    };
    const Case cases[] = {
        {"db = x.db\nport 9100\n",
         {},
         "ficheiro de configuração FILE:2: falta '=' em \"port 9100\""},
        {"db = x.db\nporta = 9100\n",
         {},
         "ficheiro de configuração FILE:2: opção desconhecida \"porta\""},
        {"--port = 9100\n", {}, "ficheiro de configuração FILE:1: opção desconhecida \"--port\""},
        {"db =\n", {}, "ficheiro de configuração FILE:1: db precisa de um valor"},
        {"db = x.db\n# port = 1\nport = 1\n\nport = 2\n",
         {},
         "ficheiro de configuração FILE:5: port repetida (já em FILE:3)"},
        {"db = x.db\nport = 70000\n", {}, "ficheiro de configuração FILE:2: porta inválida: 70000"},
        {"db = x.db\nquiet = yes\n",
         {},
         "ficheiro de configuração FILE:2: esperava true ou false: yes"},
        {"db = x.db\ntrusted-proxy = balancer.local\n",
         {},
         "ficheiro de configuração FILE:2: --trusted-proxy: endereço inválido: balancer.local"},
        {"port = 1\n", {}, "falta --db FICHEIRO"},
        // The command line's own repeats and mistakes.
        {"db = x.db\n", {"--port", "1", "--port", "2"}, "--port repetida"},
        {"db = x.db\n", {"--quiet", "--quiet"}, "--quiet repetida"},
        {"db = x.db\n", {"--config", "outro.conf"}, "--config repetida"},
        {"db = x.db\n", {"--port"}, "--port precisa de um valor: N"},
        {"db = x.db\n", {"--porta", "1"}, "opção desconhecida: --porta"},
    };
    for (const Case& c : cases) {
        std::string path = Write(dir, c.file);
        std::vector<std::string> args = {"--config", path};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        auto o = ServerOptions::Parse(args);
        std::string expected = c.error;
        // Replaces each FILE, since the repeated port message names the path twice. The search
        // restarts from the beginning, so it ends only if the path itself does not contain FILE.
        for (size_t at; (at = expected.find("FILE")) != std::string::npos;)
            expected.replace(at, 4, path);
        ASSERT_FALSE(o.ok()) << c.file;
        EXPECT_EQ(o.message, expected) << c.file;
    }
}

TEST(ServerConfigFile, AMissingOrUnreadableFileStopsTheStartWithItsName) {
    testsupport::TempDir dir("agente-config");
    // The second path is a directory. On Linux a file stream can open one and fail only when it
    // reads, so checking the open alone would let it pass as an empty file.
    for (const std::string& path : {dir.File("nenhum.conf"), dir.Path()}) {
        auto o = ServerOptions::Parse({"--config", path, "--db", "x.db"});
        ASSERT_FALSE(o.ok()) << path;
        // A search from the end limited to position 0 matches only a prefix, so the message may go
        // on after the path with a reason that this test does not fix.
        EXPECT_EQ(o.message.rfind("não foi possível ler o ficheiro de configuração " + path, 0), 0u)
            << o.message;
    }
    // Here --config is the last argument, so there is no following argument to take as its path.
    auto bare = ServerOptions::Parse({"--db", "x.db", "--config"});
    ASSERT_FALSE(bare.ok());
    EXPECT_EQ(bare.message, "--config precisa de um ficheiro");
}

}  // namespace
}  // namespace agente::server::test
