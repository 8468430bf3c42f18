// The server's log file: private to its owner, and rotated at its size so that a busy server's
// log never grows past a few files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server/core/ServerLog.h"
#include "tests/support/TempDir.h"

namespace agente::server::test {
namespace {

// Writes 100 lines of at least 67 characters, 6790 or more in all, to a log limited to 2000 bytes
// with 2 older copies kept. Three files at the largest size accepted below hold 6360 bytes, so the
// oldest lines must have been dropped.
TEST(ServerLogFile, AFullLogIsRenamedAndOnlyTheLastFewAreKept) {
    testsupport::TempDir dir;
    std::string path = dir.File("server.log");
    Status opened = ServerLog::OpenFile(path, 2000, 2);
    ASSERT_TRUE(opened) << opened.message;
    for (int i = 0; i < 100; ++i)
        ServerLog::Warn("linha " + std::to_string(i) + std::string(60, '.'));
    ASSERT_TRUE(ServerLog::OpenFile(""));
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"server.log", "server.log.1", "server.log.2"}));
    for (const std::string& f : files) {
        // The 120 bytes of slack leave room for one line that carries a file past its limit.
        EXPECT_LE(std::filesystem::file_size(dir.File(f)), 2000u + 120u) << f;
        struct stat st {};
        ASSERT_EQ(::stat(dir.File(f).c_str(), &st), 0);
        // The renamed files are checked too: rotation must not loosen the owner-only mode.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
    }
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("linha 99."), std::string::npos) << "the newest line is in the file";
    // The parent folder does not exist, so opening fails, and the message must name the path.
    Status missing = ServerLog::OpenFile(dir.File("nao/existe.log"));
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.message.find("nao/existe.log"), std::string::npos);
}

}  // namespace
}  // namespace agente::server::test
