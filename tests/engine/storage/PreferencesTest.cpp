// The preference store against a real SQLite file: restarts, unsaved changes, types, deletes,
// file permissions and the messages of a store that cannot be opened or saved.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/storage/Preferences.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::Preferences;

namespace {

// Checks the preference store by opening several Preferences objects on one database path, with a
// new object standing for a restart. Changes collect in memory, reach the file together on Save,
// Close or destruction, and are laid over the file's values when they were made before Open. The
// failure tests put obstacles in the path or hold SQLite's write lock from a second connection.
// They then check that the message names the file and that the values in memory remain.
class PreferencesTest : public ::testing::Test {
protected:
    // A test that takes the folder's rights away gives them back, so that it can be removed.
    void TearDown() override {
        // The overload with an error code does not throw, so a failure here cannot break the
        // teardown.
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
    }

    static unsigned Mode(const std::string& file) {
        struct stat st {};
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // one to return. If stat fails, the zeroed struct gives mode 0, which matches no expected
        // mode.
        EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
        return st.st_mode & 0777;
    }

    testsupport::TempDir tmp{"prefs"};
    // Both paths come from the temporary directory, which must therefore be declared first.
    const std::string dir = tmp.Path(), path = tmp.File("preferences.db");
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    {
        Preferences p;
        ASSERT_TRUE(p.Open(path).ok);
        p.SetInt("id_usuario", 42);
        p.SetInt("negativo", std::numeric_limits<int>::min());
        p.SetFloat("global_ui_zoom", 1.25f);
        // SQLite turns a NaN bound as a double into NULL, so this value needs care to come back as
        // a NaN and not as missing.
        p.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        p.SetString("Nickname", "Zé Ação");
        p.SetString("vazio", "");
        p.SetString("com zero", std::string_view("a\0b", 3));
        ASSERT_TRUE(p.Save().ok);
        p.Close();
        EXPECT_FALSE(p.IsOpen());
        EXPECT_EQ(p.GetInt("id_usuario"), 42);  // still readable after closing
    }
    Preferences q;
    ASSERT_TRUE(q.Open(path).ok);
    EXPECT_EQ(q.GetInt("id_usuario"), 42);
    EXPECT_EQ(q.GetInt("negativo"), std::numeric_limits<int>::min());
    // 1.25 is exact in binary, so plain equality holds after the round trip.
    EXPECT_EQ(q.GetFloat("global_ui_zoom"), 1.25f);
    EXPECT_TRUE(std::isnan(q.GetFloat("nan")));
    EXPECT_EQ(q.GetString("Nickname"), "Zé Ação");
    EXPECT_TRUE(q.HasKey("vazio"));
    // The default "x" would come back if the empty string were taken for a missing key.
    EXPECT_EQ(q.GetString("vazio", "x"), "");
    EXPECT_EQ(q.GetString("com zero"), std::string("a\0b", 3));
}

TEST_F(PreferencesTest, CloseSavesPendingChanges) {
    {
        Preferences p;
        ASSERT_TRUE(p.Open(path).ok);
        p.SetInt("rememberMe", 1);
    }  // destroyed without an explicit Save
    Preferences q;
    ASSERT_TRUE(q.Open(path).ok);
    EXPECT_EQ(q.GetInt("rememberMe"), 1);
}

TEST_F(PreferencesTest, UnsavedChangesAreNotInTheFile) {
    Preferences p;
    ASSERT_TRUE(p.Open(path).ok);
    p.SetInt("a", 1);
    p.SetString("b", "guardado");
    ASSERT_TRUE(p.Save().ok);
    // One change, one addition and one deletion are left pending, and none of them may show in the
    // file before the next Save.
    p.SetInt("a", 2);
    p.SetInt("c", 3);
    p.DeleteKey("b");

    {
        Preferences other;  // what a restart after a crash would find
        ASSERT_TRUE(other.Open(path).ok);
        EXPECT_EQ(other.GetInt("a"), 1);
        EXPECT_EQ(other.GetString("b"), "guardado");
        EXPECT_FALSE(other.HasKey("c"));
    }
    ASSERT_TRUE(p.Save().ok);
    Preferences after;
    ASSERT_TRUE(after.Open(path).ok);
    EXPECT_EQ(after.GetInt("a"), 2);
    EXPECT_FALSE(after.HasKey("b"));
    EXPECT_EQ(after.GetInt("c"), 3);
}

TEST_F(PreferencesTest, ReadsAreTyped) {
    Preferences p;
    // This store is never opened: sets and reads work in memory alone.
    p.SetInt("int", 7);
    p.SetFloat("float", 2.5f);
    // Looks like a number but is stored as text, so GetInt gives the default -1 and not 12. No
    // read converts between types.
    p.SetString("text", "12");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asText;
    } cases[] = {
        {"int", 7, -1.0f, "def"},
        {"float", -1, 2.5f, "def"},
        {"text", -1, -1.0f, "12"},
        {"absent", -1, -1.0f, "def"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(p.GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(p.GetString(c.key, "def"), c.asText) << c.key;
        // HasKey ignores the type. The string_view makes this a comparison of characters and not
        // of pointers.
        EXPECT_EQ(p.HasKey(c.key), std::string_view(c.key) != "absent") << c.key;
    }
    p.SetString("int", "agora texto");  // another type replaces the value
    EXPECT_EQ(p.GetInt("int", -1), -1);
    EXPECT_EQ(p.GetString("int"), "agora texto");
}

TEST_F(PreferencesTest, DeletesReachTheFile) {
    {
        Preferences p;
        ASSERT_TRUE(p.Open(path).ok);
        for (const char* key : {"a", "b", "c"}) p.SetInt(key, 1);
        ASSERT_TRUE(p.Save().ok);
        p.DeleteKey("a");
        // Deleting an unknown key must not make the Save fail.
        p.DeleteKey("never-there");
        ASSERT_TRUE(p.Save().ok);
    }
    {
        Preferences p;
        ASSERT_TRUE(p.Open(path).ok);
        EXPECT_FALSE(p.HasKey("a"));
        EXPECT_TRUE(p.HasKey("b"));
        // Order matters: the key set after DeleteAll survives the same Save, while everything
        // before it goes.
        p.DeleteAll();
        EXPECT_FALSE(p.HasKey("b"));
        p.SetString("z", "depois");
        ASSERT_TRUE(p.Save().ok);
    }
    Preferences p;
    ASSERT_TRUE(p.Open(path).ok);
    EXPECT_FALSE(p.HasKey("b"));
    // This key was never deleted by name, so only DeleteAll can have taken it out of the file.
    EXPECT_FALSE(p.HasKey("c"));
    EXPECT_EQ(p.GetString("z"), "depois");
}

TEST_F(PreferencesTest, ChangesBeforeOpenStayOnTopOfTheFile) {
    {
        Preferences p;
        ASSERT_TRUE(p.Open(path).ok);
        p.SetInt("file-only", 1);
        p.SetInt("both", 1);
        p.SetInt("deleted-early", 1);
    }
    Preferences p;
    p.SetInt("both", 2);
    p.SetString("memory-only", "m");
    // The key is not in memory yet, so the deletion itself has to be remembered; otherwise Open
    // would bring the file's value back.
    p.DeleteKey("deleted-early");
    EXPECT_TRUE(p.Save().ok);  // nothing to write to yet
    EXPECT_EQ(p.GetInt("both"), 2);
    // Merges the two sides: "both" is 1 in the file and 2 in memory, and memory wins. Keys known
    // only to the file are added.
    ASSERT_TRUE(p.Open(path).ok);
    EXPECT_EQ(p.GetInt("file-only"), 1);
    EXPECT_EQ(p.GetInt("both"), 2);
    EXPECT_EQ(p.GetString("memory-only"), "m");
    EXPECT_FALSE(p.HasKey("deleted-early"));
    // Writes the merged changes, including the early deletion, for the next object to find.
    p.Close();

    Preferences q;
    ASSERT_TRUE(q.Open(path).ok);
    EXPECT_EQ(q.GetInt("both"), 2);
    EXPECT_EQ(q.GetString("memory-only"), "m");
    EXPECT_FALSE(q.HasKey("deleted-early"));
}

TEST_F(PreferencesTest, FilesArePrivateToTheUser) {
    Preferences p;
    ASSERT_TRUE(p.Open(path).ok);
    p.SetInt("x", 1);
    ASSERT_TRUE(p.Save().ok);
    EXPECT_EQ(Mode(path), 0600u);
    // Checked before Close, since SQLite normally removes the write-ahead log when the last
    // connection closes.
    EXPECT_EQ(Mode(path + "-wal"), 0600u);
    p.Close();

    std::string loose = dir + "/loose.db";
    // SQLite accepts an empty file as an empty database, so only its permissions set this one
    // apart.
    std::ofstream(loose).close();
    // An explicit chmod gives exactly 0644 whatever the umask; Open must then narrow it to 0600.
    ASSERT_EQ(chmod(loose.c_str(), 0644), 0);
    Preferences q;
    ASSERT_TRUE(q.Open(loose).ok);
    EXPECT_EQ(Mode(loose), 0600u);
}

TEST_F(PreferencesTest, AStoreThatCannotBeOpenedIsNamedInTheMessage) {
    std::ofstream(dir + "/a-file") << "x";
    // Without SQLite's header at the start, the content is rejected as no database.
    std::ofstream(dir + "/corrupt.db") << std::string(8192, 'Z');
    fs::create_directory(dir + "/a-directory.db");
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir + "/a-file/preferences.db", "Not a directory"},
        {dir + "/missing-dir/preferences.db", "No such file or directory"},
        {dir + "/corrupt.db", "file is not a database"},
        {dir + "/a-directory.db", "Is a directory"},
    };
    for (const auto& c : cases) {
        Preferences p;
        // Set before the failing Open, to show that the failure does not discard pending values.
        p.SetInt("kept", 5);
        auto opened = p.Open(c.path);
        EXPECT_FALSE(opened.ok) << c.path;
        EXPECT_NE(opened.message.find(c.path), std::string::npos) << opened.message;
        EXPECT_NE(opened.message.find(c.reason), std::string::npos) << opened.message;
        EXPECT_FALSE(p.IsOpen());
        EXPECT_EQ(p.GetInt("kept"), 5);  // the game goes on in memory
    }
    std::ifstream corrupt(dir + "/corrupt.db");
    // Neither the failed Open nor the destruction of a store with a pending change may overwrite a
    // file that is not a database.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(corrupt), {}), std::string(8192, 'Z'));
}

TEST_F(PreferencesTest, AnUnwritableDirectoryIsNamedInTheMessage) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    std::string locked = dir + "/locked";
    fs::create_directory(locked);
    // Read and execute without write: the directory can be entered, but no file can be created in
    // it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    Preferences p;
    auto opened = p.Open(locked + "/preferences.db");
    EXPECT_FALSE(opened.ok);
    EXPECT_NE(opened.message.find(locked + "/preferences.db"), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find("Permission denied"), std::string::npos) << opened.message;
}

// While another process holds the write lock a save fails whole: nothing of it reaches the file,
// and the changes are written by the next save.
TEST_F(PreferencesTest, ABlockedSaveWritesNothingAndKeepsTheChanges) {
    Preferences p;
    ASSERT_TRUE(p.Open(path).ok);
    // Waits at most 50 ms for the lock, so the blocked Save below fails quickly.
    p.SetBusyTimeout(50);
    p.SetInt("first", 1);
    ASSERT_TRUE(p.Save().ok);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes the write lock at once without writing anything, so the COMMIT further down only
    // releases it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    p.SetInt("first", 2);
    p.SetInt("second", 2);
    auto blocked = p.Save();
    EXPECT_FALSE(blocked.ok);
    EXPECT_NE(blocked.message.find(path), std::string::npos) << blocked.message;
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    {
        Preferences reader;
        ASSERT_TRUE(reader.Open(path).ok);
        // Still the value of the first Save, and "second" is absent: the blocked Save left no part
        // of itself behind.
        EXPECT_EQ(reader.GetInt("first"), 1);
        EXPECT_FALSE(reader.HasKey("second"));
    }
    // Nothing was set again since the failure, so both values come from the changes that the store
    // kept.
    ASSERT_TRUE(p.Save().ok);
    Preferences reader;
    ASSERT_TRUE(reader.Open(path).ok);
    EXPECT_EQ(reader.GetInt("first"), 2);
    EXPECT_EQ(reader.GetInt("second"), 2);
}

}  // namespace
