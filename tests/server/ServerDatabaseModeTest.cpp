// The server's SQLite database holds personal data and password hashes: it and its WAL are the
// server user's alone, whether the file is new or was left wider before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "server/app/ServerApp.h"
#include "server/http/ServerContext.h"

namespace {

unsigned Mode(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

TEST(ServerDatabaseMode, ANewOrWiderDatabaseIsOpened0600WithItsWal) {
    auto dir =
        std::filesystem::temp_directory_path() / ("agente-db-mode-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    struct Case {
        const char* what;
        bool existsWide;
    };
    for (const Case c : {Case{"new", false}, Case{"left 0644", true}}) {
        SCOPED_TRACE(c.what);
        auto db = dir / (std::string(c.existsWide ? "wide" : "new") + ".db");
        if (c.existsWide) {
            std::ofstream(db.string()).flush();
            ASSERT_EQ(::chmod(db.c_str(), 0644), 0);
        }
        {
            agente::server::ServerContext ctx(1);
            agente::server::Status opened =
                agente::server::ServerApp::OpenDatabase(ctx, db.string(), 2);
            ASSERT_TRUE(opened) << opened.message;
            EXPECT_EQ(Mode(db), 0600u);
            auto wal = db.string() + "-wal";
            if (std::filesystem::exists(wal)) {
                EXPECT_EQ(Mode(wal), 0600u);
            }
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
