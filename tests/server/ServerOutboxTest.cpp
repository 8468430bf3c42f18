// The outbox writes each message whole or not at all: the folder never holds half a message,
// whatever stops the write.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "server/domain/Outbox.h"
#include "tests/support/TempDir.h"

namespace agente::server::test {
namespace {

namespace fs = std::filesystem;

class ServerOutbox : public ::testing::Test {
protected:
    // Every name in the folder, hidden ones included.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.Path()))
            names.push_back(e.path().filename());
        return names;
    }
    testsupport::TempDir dir_{"agente-outbox"};
};

TEST_F(ServerOutbox, AMessageIsOneWholePrivateFile) {
    Outbox outbox(dir_.File("saida"));
    Status prepared = outbox.Prepare();
    ASSERT_TRUE(prepared) << prepared.message;
    ASSERT_TRUE(outbox.Send("confirmacao", "ana@t.pt", "Assunto", "Corpo da mensagem"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.File("saida"))) {
        names.push_back(e.path().filename());
        EXPECT_EQ(fs::status(e).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().rfind("Para: ana@t.pt\nAssunto: Assunto\nData: ", 0), 0u)
            << text.str();
        EXPECT_NE(text.str().find("\n\nCorpo da mensagem\n"), std::string::npos);
    }
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find("-confirmacao.txt"), std::string::npos) << names[0];
}

TEST_F(ServerOutbox, AWriteCutShortLeavesNothingBehind) {
    Outbox outbox(dir_.Path());
    // The process may write no file beyond 64 bytes: the message's write fails part-way, as on
    // a full disk.
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &before), 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool sent = outbox.Send("recuperacao", "ana@t.pt", "Assunto", std::string(4096, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &before, nullptr);
    EXPECT_FALSE(sent);
    EXPECT_TRUE(Names().empty()) << Names()[0];
    // Writing works again once there is room.
    EXPECT_TRUE(outbox.Send("recuperacao", "ana@t.pt", "Assunto", std::string(4096, 'x')));
    EXPECT_EQ(Names().size(), 1u);
}

TEST_F(ServerOutbox, AFolderThatCannotBeWrittenIsAFailureNotASentMessage) {
    std::ofstream(dir_.File("ficheiro")) << "não é uma pasta";
    Outbox outbox(dir_.File("ficheiro"));
    EXPECT_FALSE(outbox.Send("confirmacao", "ana@t.pt", "Assunto", "Corpo"));
    EXPECT_EQ(Names(), std::vector<std::string>{"ficheiro"});
}

}  // namespace
}  // namespace agente::server::test
