// The client's log file is the user's alone, as the other files of the data directory are.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace {

// Checks the permissions of the log file on the real file system, once for a file the log creates
// and once for one that already exists with wider access. The helper gives the permission bits
// alone, or 0 when the file cannot be examined, so a missing file fails the comparison with 0600.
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
    // The file must not exist, or the creation case would not be tested.
    std::filesystem::remove(fresh);
    std::ofstream(older) << "linha antiga\n";
    // Set explicitly, since the mode of a newly created file depends on the process's umask.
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
    EXPECT_EQ(first, "linha antiga");
    std::filesystem::remove_all(dir);
}

}  // namespace
