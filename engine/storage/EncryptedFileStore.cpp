// The encrypted credential file. Each box seals the key's name with its value, so a box copied
// onto another key does not open as that key's value.
#include "engine/storage/EncryptedFileStore.h"

#include <sodium.h>
#include <sqlite3.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PrivateFile.h"

namespace engine {
namespace {

// Values are sealed in memory with secretbox and kept as one SQLite row per key name, while the
// key names themselves stay readable in the table. Open must succeed before the other calls do
// anything: it loads or creates the key file first, then the database, and undoes both if the
// database fails. Set packs name and value together, encrypts them and upserts the box; Get
// reverses that and checks the packed name against the one asked for. The connection and the key
// live and die together, so a null connection also means a wiped key.
static_assert(crypto_secretbox_KEYBYTES == 32);

// Plain text of a box: the name's length (4 bytes, little-endian), the name, then the value.
std::vector<unsigned char> Seal(std::string_view name, std::string_view value) {
    // Name "pw" with value "abc" gives 4 + 2 + 3 = 9 bytes: 2, 0, 0, 0, then "pw", then "abc". The
    // length prefix marks where the name ends, so name and value may hold any bytes.
    std::vector<unsigned char> plain(4 + name.size() + value.size());
    uint32_t n = uint32_t(name.size());
    for (int i = 0; i < 4; ++i) plain[size_t(i)] = (n >> (8 * i)) & 0xFF;
    std::memcpy(plain.data() + 4, name.data(), name.size());
    std::memcpy(plain.data() + 4 + name.size(), value.data(), value.size());
    return plain;
}

}  // namespace

EncryptedFileStore::~EncryptedFileStore() {
    Close();
}

void EncryptedFileStore::Close() {
    // SQLite accepts a null handle here, so Close can run twice or before any Open.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    // sodium_memzero is not optimised away as a plain memset could be, so the key does not linger
    // in memory.
    sodium_memzero(key_.data(), key_.size());
}

std::string EncryptedFileStore::Failure(const std::string& what) const {
    // sqlite3_errmsg describes the latest call on the connection, so build this text before
    // finalizing or closing anything.
    return what + " " + databasePath_ + ": " + (db_ ? sqlite3_errmsg(db_) : "sem ligação");
}

Status EncryptedFileStore::Open(const std::string& dataDir) {
    Close();
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure and reopening works.
    if (sodium_init() < 0) return Status::Fail("a biblioteca de cifra não arrancou");

    std::string keyPath = dataDir + "/" + kKeyFile;
    std::vector<unsigned char> fresh(key_.size()), stored;
    // A candidate key is drawn on every Open, but it matters only if the key file has to be
    // created; the key actually used is whatever comes back in stored.
    randombytes_buf(fresh.data(), fresh.size());
    bool created = false;
    Status read = PrivateFile::ReadOrCreate(keyPath, fresh, stored, created);
    sodium_memzero(fresh.data(), fresh.size());
    if (!read)
        return Status::Fail("não foi possível abrir a chave das credenciais " + keyPath + ": " +
                            read.message);
    // A key of the wrong length is refused, not replaced: a new key could not open the boxes
    // already in the database.
    if (stored.size() != key_.size()) {
        sodium_memzero(stored.data(), stored.size());
        return Status::Fail("a chave das credenciais " + keyPath + " está danificada (" +
                            std::to_string(stored.size()) + " bytes em vez de 32)");
    }
    std::memcpy(key_.data(), stored.data(), key_.size());
    sodium_memzero(stored.data(), stored.size());
    if (created) Log::Info("[CredentialStore] nova chave criada em " + keyPath);

    databasePath_ = dataDir + "/" + kDatabaseFile;
    // The file has to exist beforehand because the open below does not pass SQLITE_OPEN_CREATE. By
    // now the key is loaded, so failing from here on goes through Close to wipe it.
    if (Status ensured = PrivateFile::Ensure(databasePath_); !ensured) {
        Close();
        return Status::Fail("não foi possível abrir as credenciais " + databasePath_ + ": " +
                            ensured.message);
    }
    // The chain stops at the first failing step, leaving that step's error on the connection for
    // Failure to report.
    bool ready =
        sqlite3_open_v2(databasePath_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS credentials (key TEXT PRIMARY KEY NOT NULL, "
                     "box BLOB NOT NULL) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ready) {
        // The message is taken before Close, which drops the connection it is read from.
        Status failed = Status::Fail(Failure("não foi possível abrir as credenciais"));
        Close();
        return failed;
    }
    sqlite3_busy_timeout(db_, 2000);
    return Status::Ok();
}

std::optional<std::string> EncryptedFileStore::Get(std::string_view key) {
    if (!db_) return std::nullopt;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT box FROM credentials WHERE key = ?", -1, &select,
                           nullptr) != SQLITE_OK) {
        Log::Warning("[CredentialStore] " + Failure("não foi possível ler as credenciais"));
        return std::nullopt;
    }
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying; they stay valid until the
    // statement is finalized below.
    sqlite3_bind_text(select, 1, key.data(), int(key.size()), SQLITE_STATIC);
    std::vector<unsigned char> box;
    int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) {
        auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(select, 0));
        // The blob pointer belongs to the statement and dies with it, hence the copy.
        box.assign(data, data + sqlite3_column_bytes(select, 0));
    } else if (rc != SQLITE_DONE) {
        // SQLITE_DONE means the key has no row, an ordinary absence that is not logged; other
        // codes are read errors.
        Log::Warning("[CredentialStore] " + Failure("não foi possível ler as credenciais"));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_ROW) return std::nullopt;

    // A box is the 24-byte nonce, then the 16-byte authentication tag and the ciphertext, so 40
    // bytes are overhead. The 9-byte plain text above is stored as 49 bytes.
    const size_t overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    std::vector<unsigned char> plain(box.size() > overhead ? box.size() - overhead : 0);
    // At least 44 bytes are needed, since the plain text must hold its 4-byte name length. The
    // size test comes first so that the subtraction below cannot wrap around.
    bool opened = box.size() >= overhead + 4 &&
                  crypto_secretbox_open_easy(plain.data(), box.data() + crypto_secretbox_NONCEBYTES,
                                             box.size() - crypto_secretbox_NONCEBYTES, box.data(),
                                             key_.data()) == 0;
    std::optional<std::string> value;
    if (opened) {
        uint32_t n = 0;
        for (int i = 0; i < 4; ++i) n |= uint32_t(plain[size_t(i)]) << (8 * i);
        // The tag shows that the box was made with this key, not that it belongs to this row;
        // comparing the sealed name catches a box moved between rows. An empty value passes and is
        // returned as an empty string, not as absent.
        if (n == key.size() && 4 + size_t(n) <= plain.size() &&
            std::memcmp(plain.data() + 4, key.data(), n) == 0)
            value.emplace(reinterpret_cast<const char*>(plain.data()) + 4 + n,
                          plain.size() - 4 - n);
    }
    // The decrypted buffer is wiped whether or not the name matched.
    sodium_memzero(plain.data(), plain.size());
    if (!value)
        Log::Warning("[CredentialStore] a credencial '" + std::string(key) +
                     "' não pôde ser aberta (ficheiro alterado ou chave diferente); ignorada");
    return value;
}

Status EncryptedFileStore::Set(std::string_view key, std::string_view value) {
    if (!db_) return Status::Fail("as credenciais não estão abertas");
    std::vector<unsigned char> plain = Seal(key, value);
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                   plain.size());
    // The nonce need not be secret but must not repeat under one key, so each write draws a new
    // one and stores it at the front of the box, where Get finds it.
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES, plain.data(), plain.size(),
                          box.data(), key_.data());
    sodium_memzero(plain.data(), plain.size());

    sqlite3_stmt* upsert = nullptr;
    // A rewrite replaces the box in place, so a key has one row at most.
    bool stored =
        sqlite3_prepare_v2(db_,
                           "INSERT INTO credentials (key, box) VALUES (?, ?) "
                           "ON CONFLICT (key) DO UPDATE SET box = excluded.box",
                           -1, &upsert, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC) == SQLITE_OK &&
        sqlite3_bind_blob(upsert, 2, box.data(), int(box.size()), SQLITE_STATIC) == SQLITE_OK &&
        sqlite3_step(upsert) == SQLITE_DONE;
    // The status is settled before sqlite3_finalize so that the error text is still that of the
    // failed step.
    Status status =
        stored ? Status::Ok() : Status::Fail(Failure("não foi possível guardar a credencial em"));
    sqlite3_finalize(upsert);
    return status;
}

Status EncryptedFileStore::Delete(std::string_view key) {
    if (!db_) return Status::Fail("as credenciais não estão abertas");
    sqlite3_stmt* remove = nullptr;
    bool removed =
        sqlite3_prepare_v2(db_, "DELETE FROM credentials WHERE key = ?", -1, &remove, nullptr) ==
            SQLITE_OK &&
        sqlite3_bind_text(remove, 1, key.data(), int(key.size()), SQLITE_STATIC) == SQLITE_OK &&
        sqlite3_step(remove) == SQLITE_DONE;
    // A DELETE that matches no row also ends in SQLITE_DONE, which is why an absent key counts as
    // success.
    Status status =
        removed ? Status::Ok() : Status::Fail(Failure("não foi possível apagar a credencial em"));
    sqlite3_finalize(remove);
    return status;
}

}  // namespace engine
