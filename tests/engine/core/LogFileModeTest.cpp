// The client's log file is the user's alone, as the other files of the data directory are, and
// it rotates at a size, keeping a few earlier files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

// Keeps only the nine permission bits, so the file type in st_mode does not get in the way of
// comparing with 0600. A path that cannot be read gives 0, which also fails that comparison.
unsigned Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

TEST(LogFileMode, TheLogIsCreated0600AndAWiderOneIsNarrowedKeepingItsLines) {
    auto dir =
        std::filesystem::temp_directory_path() / ("agente-log-mode-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string fresh = (dir / "agente.log").string();
    std::string older = (dir / "older.log").string();
    // The name holds only the process id, so an earlier run may have left this file; it must be
    // gone for OpenFile to be what creates it.
    std::filesystem::remove(fresh);
    std::ofstream(older) << "linha antiga\n";
    // The umask decides the mode ofstream creates with, so the wider mode is set explicitly.
    ASSERT_EQ(::chmod(older.c_str(), 0644), 0);

    engine::Status opened = engine::Log::OpenFile(fresh);
    ASSERT_TRUE(opened) << opened.message;
    EXPECT_EQ(Mode(fresh), 0600u);
    opened = engine::Log::OpenFile(older);
    ASSERT_TRUE(opened) << opened.message;
    EXPECT_EQ(Mode(older), 0600u);
    ASSERT_TRUE(engine::Log::OpenFile(""));
    std::ifstream kept(older);
    std::string first;
    std::getline(kept, first);
    // The old line still comes first, so narrowing the mode did not truncate or replace the file.
    EXPECT_EQ(first, "linha antiga");
    std::filesystem::remove_all(dir);
}

TEST(LogFileMode, AFullLogIsRenamedAndTheOldestOfThoseKeptIsDropped) {
    auto dir =
        std::filesystem::temp_directory_path() / ("agente-log-roda-" + std::to_string(::getpid()));
    // The test compares the whole directory listing, so leftovers would break it.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string path = (dir / "agente.log").string();
    engine::Log::SetStderr(false);
    engine::Log::SetRotation(1000, 2);
    ASSERT_TRUE(engine::Log::OpenFile(path));
    const std::string line(99, 'x');  // 103 bytes a line with its level and newline
    // Nine lines make 927 bytes and the tenth 1030, past the limit of 1000, so a file takes ten
    // lines. The leading digit tells which line of its ten each one is.
    for (int i = 0; i < 45; ++i) engine::Log::Info(std::to_string(i % 10) + line);
    ASSERT_TRUE(engine::Log::OpenFile(""));
    // These settings are static and outlive the test, so the tiny limit must not stay for later
    // ones.
    engine::Log::SetRotation(8u << 20, 3);
    engine::Log::SetStderr(true);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        files.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"agente.log", "agente.log.1", "agente.log.2"}));
    for (const std::string& f : files) {
        EXPECT_LE(std::filesystem::file_size(dir / f), 1000u + 103u) << f;
        EXPECT_EQ(Mode((dir / f).string()), 0600u) << f;
    }
    // 45 lines of 103 bytes: two full files of 10 were dropped, the newest lines are kept.
    std::ifstream last(path);
    std::string first;
    std::getline(last, first);
    EXPECT_EQ(first.substr(0, 3), "I 0");
    EXPECT_EQ(std::filesystem::file_size(path), 5u * 103u);
    std::filesystem::remove_all(dir);
}

}  // namespace
