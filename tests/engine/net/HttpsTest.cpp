// TLS peers are verified: a self-signed loopback server is refused until the CA file setting
// names its certificate.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/net/AwaitTransfer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TempDir.h"

// Makes a short-lived certificate with the openssl command, serves HTTPS with it, and fetches from
// that server before and after the client is told to accept it. SetUp has to write the key and
// certificate before a test builds its server from their paths. Client and test share one Settings
// object, so a changed setting reaches the next fetch without a new client.
extern char** environ;

using engine::HttpClient;
using engine::HttpRequest;
using engine::Settings;
using testsupport::AwaitTransfer;
using testsupport::ScriptedServer;

namespace {

// Runs a program with argv (no shell), its output discarded; true when it exits with 0.
bool RunProgram(std::vector<std::string> args) {
    // The pointers lead into the strings of args, which therefore must stay unchanged until the
    // spawn returns; the closing null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    // A failed spawn leaves no child to wait for, so pid must not reach waitpid.
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code, so WIFEXITED is tested first and such an end
    // counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class HttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out",
                                cert, "-days", "2", "-subj", "/CN=localhost", "-addext",
                                "subjectAltName=DNS:localhost,IP:127.0.0.1"}))
            << "openssl could not make a test certificate";
    }
    void TearDown() override { EXPECT_EQ(http.ActiveTransfers(), 0); }
    engine::HttpResponse Fetch(const std::string& url) {
        HttpRequest r;
        r.url = url;
        auto t = http.Send(r);
        EXPECT_TRUE(AwaitTransfer(http, *t));
        return t->Response();
    }

    testsupport::TempDir dir{"agente-tls"};
    // Members are built in order of declaration: dir has to come before the paths taken from it,
    // and settings before http.
    std::string cert = dir.File("cert.pem"), key = dir.File("key.pem");
    Settings settings;
    HttpClient http{settings};
};

TEST_F(HttpsTest, PeerIsVerifiedAgainstTheCaFileSetting) {
    ScriptedServer server({cert, key});
    ASSERT_TRUE(server.Running());
    server.On("GET", "/api/get_versao.php", {200, R"({"ok":true})"});
    const std::string path = "/api/get_versao.php";

    auto refused = Fetch(server.Url(path));
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("SSL certificate problem"), std::string::npos) << refused.error;
    // No request was counted, so the refusal came before the path was sent.
    EXPECT_EQ(server.RequestCount(), 0u);

    ASSERT_TRUE(settings.Set("http_ca_file", cert));
    for (std::string host : {"127.0.0.1", "localhost"}) {
        auto trusted = Fetch("https://" + host + ":" + std::to_string(server.Port()) + path);
        EXPECT_TRUE(trusted.ok) << host << ": " << trusted.error;
        EXPECT_EQ(trusted.body, R"({"ok":true})");
    }
}

}  // namespace
