// Protected credentials: kept across restarts, never readable in the data directory's files,
// a tampered box refused, and the keyring used only when one answers.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/EncryptedFileStore.h"
#include "engine/storage/KeyringStore.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::CredentialBackend;
using engine::CredentialStore;

namespace {

// Exercises the credential store from outside: values are written through one store object, then
// read back through a new one on the same directory, so what is checked has been through the disk.
// Between the two, the tests damage the database or the key file directly with SQLite and file
// streams. A damaged box must read as absent while the store still opens, but a key file of the
// wrong length must stop the opening itself. The keyring test adapts to whether the machine has
// one that answers.
const std::string kSecret = "Palavra-Passe-Única-ção-9137";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CredentialStoreTest : public ::testing::Test {
protected:
    std::string Db() const { return dir + "/" + engine::EncryptedFileStore::kDatabaseFile; }
    std::string KeyFile() const { return dir + "/" + engine::EncryptedFileStore::kKeyFile; }

    // Runs `sql` with the blobs of the credential file (outside the store, as an attacker would).
    void Tamper(const char* sql) {
        sqlite3* db = nullptr;
        // ASSERT macros return from the function they stand in, which is why this helper and
        // FlipByte return void.
        ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // Changes one byte of a stored box in place.
    void FlipByte(const char* key, size_t at) {
        // Reads the whole box, changes it in memory and writes it back under the same key, so its
        // length stays the same.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT box FROM credentials WHERE key = ?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        // Copied with its explicit length, since a box may contain zero bytes, and before the
        // finalize, which ends the life of the column's memory.
        std::string box(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                        size_t(sqlite3_column_bytes(st, 0)));
        sqlite3_finalize(st);
        // The index must lie inside the box: flipping byte 45 needs a box of at least 46 bytes.
        ASSERT_LT(at, box.size());
        // XOR with 1 changes the byte whatever its value, for example 0x41 to 0x40, so the damage
        // is never a no-op.
        box[at] = char(box[at] ^ 0x01);
        sqlite3_prepare_v2(db, "UPDATE credentials SET box = ? WHERE key = ?", -1, &st, nullptr);
        sqlite3_bind_blob(st, 1, box.data(), int(box.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, key, -1, SQLITE_STATIC);
        // An UPDATE that matches no row also ends in SQLITE_DONE; the SELECT above has already
        // shown that the row exists.
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    testsupport::TempDir tmp{"creds"};
    // Members are initialised in order of declaration, so the temporary directory must stay
    // declared before the path taken from it.
    const std::string dir = tmp.Path();
};

TEST_F(CredentialStoreTest, ValuesSurviveARestart) {
    {
        CredentialStore store;
        ASSERT_TRUE(store.Open(dir, CredentialBackend::File).ok);
        EXPECT_EQ(store.Backend(), CredentialBackend::File);
        ASSERT_TRUE(store.Set("saved_password", kSecret).ok);
        ASSERT_TRUE(store.Set("vazio", "").ok);
        // The length is given because a plain literal would stop at the zero byte and store only
        // "a".
        ASSERT_TRUE(store.Set("binário", std::string("a\0b", 3)).ok);
        ASSERT_TRUE(store.Set("apagar", "x").ok);
        ASSERT_TRUE(store.Delete("apagar").ok);
        // Deleting a key that was never stored counts as success.
        ASSERT_TRUE(store.Delete("nunca-existiu").ok);
    }
    CredentialStore store;
    ASSERT_TRUE(store.Open(dir, CredentialBackend::File).ok);
    EXPECT_EQ(store.Get("saved_password"), kSecret);
    // An empty value is not an absent one: Has is true and Get returns an empty string, while an
    // unknown key gives no value at all.
    EXPECT_TRUE(store.Has("vazio"));
    EXPECT_EQ(store.Get("vazio"), "");
    EXPECT_EQ(store.Get("binário"), std::string("a\0b", 3));
    EXPECT_FALSE(store.Has("apagar"));
    EXPECT_FALSE(store.Get("outra").has_value());

    ASSERT_TRUE(store.Set("saved_password", "nova").ok);
    EXPECT_EQ(store.Get("saved_password"), "nova");
}

TEST_F(CredentialStoreTest, NoFileOfTheDataDirectoryHoldsTheValueInTheClear) {
    CredentialStore store;
    ASSERT_TRUE(store.Open(dir, CredentialBackend::File).ok);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(store.Set("saved_password", kSecret).ok);
    ASSERT_TRUE(store.Set("other", kSecret + "-2").ok);

    int files = 0;
    // The store is still open here, so files it keeps beside the database only while in use are
    // searched as well.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::string bytes = ReadAll(entry.path());
        // Searching for two ASCII pieces of the secret also finds a value that was written only in
        // part.
        EXPECT_EQ(bytes.find("Palavra-Passe"), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find("9137"), std::string::npos) << entry.path();
        struct stat st {};
        ASSERT_EQ(stat(entry.path().c_str(), &st), 0);
        // The mask leaves only the permission bits: the owner may read and write, group and others
        // nothing.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
    }
    EXPECT_GE(files, 2);  // the key file and the store, at least
    EXPECT_EQ(fs::file_size(KeyFile()), 32u);
}

TEST_F(CredentialStoreTest, ATamperedStoreReadsAsAbsentWithAWarning) {
    struct Case {
        const char* what;
        // Kept as a function because the damage can be done only once the loop below has written
        // and closed a store.
        std::function<void()> tamper;
    } cases[] = {
        {"a flipped byte of the sealed text", [&] { FlipByte("saved_password", 45); }},
        {"a flipped byte of the nonce", [&] { FlipByte("saved_password", 3); }},
        {"a cut box", [&] { Tamper("UPDATE credentials SET box = substr(box, 1, 20)"); }},
        {"another key's box",
         [&] {
             Tamper(
                 "UPDATE credentials SET box = (SELECT box FROM credentials WHERE key = "
                 "'saved_email') WHERE key = 'saved_password'");
         }},
        {"a different key file",
         [&] {
             std::ofstream(KeyFile(), std::ios::binary | std::ios::trunc) << std::string(32, 'k');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the previous one's database and key file, which the last case
        // overwrites.
        fs::remove_all(dir);
        fs::create_directory(dir);
        {
            CredentialStore store;
            ASSERT_TRUE(store.Open(dir, CredentialBackend::File).ok);
            ASSERT_TRUE(store.Set("saved_password", kSecret).ok);
            // Gives the swapped-box case a valid box sealed with the same key file. It must still
            // be refused under the other name, so a box is tied to its key.
            ASSERT_TRUE(store.Set("saved_email", "agente@example.pt").ok);
        }
        c.tamper();
        engine::LogCapture log;
        CredentialStore store;
        // Opening succeeds in all five cases, even with a foreign key file, as that one has the
        // right length of 32 bytes. The damage shows only when a value is read.
        ASSERT_TRUE(store.Open(dir, CredentialBackend::File).ok);
        EXPECT_FALSE(store.Get("saved_password").has_value());
        EXPECT_FALSE(store.Has("saved_password"));
        EXPECT_TRUE(log.Contains("saved_password")) << log.Text();
        // The warning names the key but must not carry the value.
        EXPECT_EQ(log.Text().find(kSecret), std::string::npos);
        ASSERT_TRUE(store.Set("saved_password", "de novo").ok);  // a new value replaces it
        EXPECT_EQ(store.Get("saved_password"), "de novo");
    }
}

TEST_F(CredentialStoreTest, OpeningFailuresNameTheFile) {
    std::ofstream(dir + "/a-file") << "x";
    // A regular file stands where a parent directory is needed, so the data directory cannot be
    // created.
    auto underFile = CredentialStore().Open(dir + "/a-file/data", CredentialBackend::File);
    EXPECT_FALSE(underFile.ok);
    EXPECT_NE(underFile.message.find(dir + "/a-file/data"), std::string::npos) << underFile.message;

    // Five bytes instead of 32, so the key is rejected at opening.
    std::ofstream(KeyFile(), std::ios::binary) << "short";
    CredentialStore store;
    auto damagedKey = store.Open(dir, CredentialBackend::File);
    EXPECT_FALSE(damagedKey.ok);
    EXPECT_NE(damagedKey.message.find(KeyFile()), std::string::npos) << damagedKey.message;
    EXPECT_EQ(ReadAll(KeyFile()), "short");  // left for the player to look at, not replaced
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.Set("k", "v").ok);
    EXPECT_FALSE(store.Get("k").has_value());
}

TEST_F(CredentialStoreTest, TheKeyringIsUsedOnlyWhenItAnswers) {
    // Whether a keyring answers depends on the machine, so the expectations are chosen from this
    // result.
    bool answers = engine::KeyringStore(dir).Answers().ok;
    CredentialStore store;
    // Asking for the keyring by name never falls back to the file; the Auto choice in the branch
    // below does.
    auto forced = store.Open(dir, CredentialBackend::Keyring);
    if (!answers) {
        EXPECT_FALSE(forced.ok);
        EXPECT_NE(forced.message.find("porta-chaves"), std::string::npos) << forced.message;
        ASSERT_TRUE(store.Open(dir, CredentialBackend::Auto).ok);
        EXPECT_EQ(store.Backend(), CredentialBackend::File);
    } else {
        ASSERT_TRUE(forced.ok) << forced.message;
        EXPECT_EQ(store.Backend(), CredentialBackend::Keyring);
        ASSERT_TRUE(store.Set("saved_password", kSecret).ok);
        EXPECT_EQ(store.Get("saved_password"), kSecret);
        ASSERT_TRUE(store.Delete("saved_password").ok);
        EXPECT_FALSE(store.Has("saved_password"));
    }

    // An Open without a backend argument follows this variable, so the file is chosen even where
    // the keyring answers.
    setenv(CredentialStore::kBackendVariable, "file", 1);
    ASSERT_TRUE(store.Open(dir).ok);
    EXPECT_EQ(store.Backend(), CredentialBackend::File);
    // The environment belongs to the whole process, and later tests would otherwise inherit the
    // choice.
    unsetenv(CredentialStore::kBackendVariable);
}

}  // namespace
