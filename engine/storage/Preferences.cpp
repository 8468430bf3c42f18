// The preference store: a map in memory, and a SQLite file (WAL) that Save() brings up to date in
// one BEGIN IMMEDIATE ... COMMIT, so a crash leaves the last save or the one before, never half.
// SQLite gives its -wal and -shm files the permissions of the (0600) database file.
#include "engine/storage/Preferences.h"

#include <sqlite3.h>

#include <climits>
#include <limits>
#include <map>
#include <set>
#include <variant>

#include "engine/core/Log.h"
#include "engine/storage/PrivateFile.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
// These numbers are stored in the type column and must match the order of alternatives in Value,
// because Write saves the variant's index and Load switches on it. Reordering either would misread
// existing files.
enum ValueType { kInt = 0, kFloat = 1, kText = 2 };

}  // namespace

// Reads are served from values alone; the file is read in Open and written in Save. A key is in
// changed or deleted, not both, and each changed key has an entry in values.
struct Preferences::Impl {
    std::map<std::string, Value, std::less<>> values;
    // Changes since the last save: keys written, keys deleted, and whether everything was.
    std::set<std::string, std::less<>> changed;
    std::set<std::string, std::less<>> deleted;
    // Means that the table is to be emptied before the other changes are applied, so single
    // deletions need no record while it is set.
    bool clearAll = false;

    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    // Kept apart from the connection so that a timeout set before Open is applied once there is
    // one.
    int busyTimeoutMs = 2000;

    bool Dirty() const { return clearAll || !changed.empty() || !deleted.empty(); }

    std::string Failure(const std::string& what) const {
        return what + " " + path + ": " + (db ? sqlite3_errmsg(db) : "sem ligação");
    }

    bool Exec(const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Statements go before their connection. SQLite ignores null handles, so this also cleans up
    // an Open that failed halfway.
    void CloseDb() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_close_v2(db);
        upsert = remove = nullptr;
        db = nullptr;
    }

    // Fills a map given by the caller, not values, so a read that fails midway leaves the
    // preferences in memory untouched.
    Status Load(std::map<std::string, Value, std::less<>>& out) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM preferences", -1, &select,
                               nullptr) != SQLITE_OK)
            return Status::Fail(Failure("não foi possível ler as preferências"));
        int rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            // Built from the byte count, so a key with an embedded NUL byte survives.
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                            size_t(sqlite3_column_bytes(select, 0)));
            switch (sqlite3_column_int(select, 1)) {
                case kInt: {
                    sqlite3_int64 v = sqlite3_column_int64(select, 2);
                    // The column can hold 64 bits, so out-of-range numbers are clamped instead of
                    // wrapping: 3000000000 loads as 2147483647.
                    out[key] = int(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
                    break;
                }
                case kFloat:  // SQLite keeps a NaN as NULL
                    out[key] = sqlite3_column_type(select, 2) == SQLITE_NULL
                                   ? std::numeric_limits<float>::quiet_NaN()
                                   : float(sqlite3_column_double(select, 2));
                    break;
                case kText: {
                    const unsigned char* text = sqlite3_column_text(select, 2);
                    // The text is fetched before its size because sqlite3_column_text may convert
                    // the value, and the byte count must describe the converted form.
                    out[key] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                           size_t(sqlite3_column_bytes(select, 2)));
                    break;
                }
                default:
                    // The row is skipped in memory but stays in the file until its key is written
                    // or deleted, or everything is cleared.
                    Log::Warning("[Preferences] valor de tipo desconhecido ignorado: " + key);
            }
        }
        sqlite3_finalize(select);
        // The loop ends on the first code that is not a row; anything but SQLITE_DONE means that
        // the map is incomplete.
        if (rc != SQLITE_DONE) return Status::Fail(Failure("não foi possível ler as preferências"));
        return Status::Ok();
    }

    // Must run inside the transaction that Save opens, since returning false leaves earlier steps
    // applied until the rollback. The table is cleared first, so that values set after DeleteAll
    // are written afterwards and survive.
    bool Write() {
        if (clearAll && !Exec("DELETE FROM preferences")) return false;
        for (const auto& key : deleted) {
            // A statement that has been stepped must be reset before it can be bound again.
            sqlite3_reset(remove);
            // The key is not copied; it stays valid because the sets do not change while Write
            // runs.
            sqlite3_bind_text(remove, 1, key.data(), int(key.size()), SQLITE_STATIC);
            if (sqlite3_step(remove) != SQLITE_DONE) return false;
        }
        for (const auto& key : changed) {
            // at() throws for a missing key, so code that removes an entry from values must also
            // remove it from changed.
            const Value& v = values.at(key);
            sqlite3_reset(upsert);
            sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
            // The index is 0 for int, 1 for float and 2 for text, the same numbers as ValueType.
            sqlite3_bind_int(upsert, 2, int(v.index()));
            if (auto* i = std::get_if<int>(&v))
                sqlite3_bind_int(upsert, 3, *i);
            else if (auto* f = std::get_if<float>(&v))
                sqlite3_bind_double(upsert, 3, double(*f));
            else {
                const auto& s = std::get<std::string>(v);
                sqlite3_bind_text(upsert, 3, s.data(), int(s.size()), SQLITE_STATIC);
            }
            if (sqlite3_step(upsert) != SQLITE_DONE) return false;
        }
        return true;
    }
};

Preferences::Preferences() : impl_(new Impl) {}

Preferences::~Preferences() {
    // Closing tries to save pending changes, so destruction can write to the file.
    Close();
    delete impl_;
}

Status Preferences::Open(const std::string& path) {
    // Saves pending changes to the previous file first; those that could not be saved are carried
    // over to the one opened now.
    Close();
    Impl& m = *impl_;
    m.path = path;
    if (Status created = PrivateFile::Ensure(path); !created)
        return Status::Fail("não foi possível abrir as preferências " + path + ": " +
                            created.message);
    // SQLite usually hands back a connection even when opening fails; the error text is read from
    // it, and it still has to be closed.
    if (sqlite3_open_v2(path.c_str(), &m.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        Status failed = Status::Fail(m.Failure("não foi possível abrir as preferências"));
        m.CloseDb();
        return failed;
    }
    // Set before the first statement, so that the setup below also waits for a lock held by
    // another connection.
    sqlite3_busy_timeout(m.db, m.busyTimeoutMs);
    std::map<std::string, Value, std::less<>> stored;
    // secure_delete: a deleted value (a moved plain password, say) leaves no trace in the file.
    bool ready = m.Exec("PRAGMA journal_mode=WAL") && m.Exec("PRAGMA synchronous=NORMAL") &&
                 m.Exec("PRAGMA secure_delete=ON") &&
                 m.Exec(
                     "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, "
                     "type INTEGER NOT NULL, value) WITHOUT ROWID") &&
                 sqlite3_prepare_v2(m.db,
                                    "INSERT INTO preferences (key, type, value) VALUES (?, ?, ?) "
                                    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                                    "value = excluded.value",
                                    -1, &m.upsert, nullptr) == SQLITE_OK &&
                 sqlite3_prepare_v2(m.db, "DELETE FROM preferences WHERE key = ?", -1, &m.remove,
                                    nullptr) == SQLITE_OK;
    // The message is built while the connection is open, ahead of CloseDb.
    Status loaded =
        ready ? m.Load(stored) : Status::Fail(m.Failure("não foi possível abrir as preferências"));
    if (!loaded) {
        m.CloseDb();
        return loaded;
    }

    // Changes made in memory before opening stay on top of what the file holds, still unsaved.
    if (m.clearAll) stored.clear();
    // With "a" = 1 and "b" = 2 in the file, and "a" deleted and "b" set to 5 beforehand, the
    // result is just "b" = 5. The change sets are kept, so the next Save writes this.
    for (const auto& key : m.deleted) stored.erase(key);
    for (const auto& key : m.changed) stored[key] = m.values.at(key);
    m.values = std::move(stored);
    return Status::Ok();
}

void Preferences::Close() {
    Impl& m = *impl_;
    // Without a connection there is nothing to write to, and the changes wait in memory.
    if (!m.db) return;
    SaveOrLog();  // the changes stay in memory for the next Open
    m.CloseDb();
}

bool Preferences::IsOpen() const {
    return impl_->db != nullptr;
}

bool Preferences::HasKey(std::string_view key) const {
    return impl_->values.find(key) != impl_->values.end();
}

namespace {
// Gives null both for a missing key and for a value of another type, so the getters return their
// default in either case: an int 3 read with GetFloat is not converted. The pointer is valid only
// until the map changes.
template <class T, class Map>
const T* Find(const Map& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const int* v = Find<int>(impl_->values, key);
    return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(impl_->values, key);
    return v ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = Find<std::string>(impl_->values, key);
    return v ? *v : std::string(defaultValue);
}

namespace {
// Setting a key cancels its pending deletion, so Save issues just the upsert. The key is marked as
// changed even if the value is the same as before. The string is moved last because the two sets
// need it first.
void Put(std::map<std::string, Value, std::less<>>& values,
         std::set<std::string, std::less<>>& changed, std::set<std::string, std::less<>>& deleted,
         std::string_view key, Value value) {
    std::string k(key);
    deleted.erase(k);
    changed.insert(k);
    values[std::move(k)] = std::move(value);
}
}  // namespace

void Preferences::SetInt(std::string_view key, int value) {
    Put(impl_->values, impl_->changed, impl_->deleted, key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    Put(impl_->values, impl_->changed, impl_->deleted, key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Put(impl_->values, impl_->changed, impl_->deleted, key, std::string(value));
}

void Preferences::DeleteKey(std::string_view key) {
    Impl& m = *impl_;
    std::string k(key);
    m.values.erase(k);
    // Drops an unsaved write of the key, which would otherwise make Write look up a value that is
    // gone.
    m.changed.erase(k);
    // After DeleteAll the whole table is emptied anyway. Otherwise the deletion is recorded even
    // for a key not in memory, and deleting a missing row does no harm.
    if (!m.clearAll) m.deleted.insert(std::move(k));
}

// Earlier pending changes are dropped because clearing the table covers them; keys set from now on
// are recorded again and written after the clearing.
void Preferences::DeleteAll() {
    Impl& m = *impl_;
    m.values.clear();
    m.changed.clear();
    m.deleted.clear();
    m.clearAll = true;
}

Status Preferences::Save() {
    Impl& m = *impl_;
    if (!m.db || !m.Dirty()) return Status::Ok();  // before Open, changes wait for the file
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here, up
    // to the busy timeout, and not halfway through the changes.
    if (!m.Exec("BEGIN IMMEDIATE")) {
        Status failed = Status::Fail(m.Failure("não foi possível guardar as preferências"));
        Log::Warning("[Preferences] " + failed.message);
        return failed;
    }
    if (!m.Write() || !m.Exec("COMMIT")) {
        // The error text is captured before ROLLBACK, whose own result would replace it.
        Status failed = Status::Fail(m.Failure("não foi possível guardar as preferências"));
        m.Exec("ROLLBACK");
        Log::Warning("[Preferences] " + failed.message);
        return failed;
    }
    // Cleared only after COMMIT has succeeded; on failure the changes stay pending and the next
    // Save tries them all again.
    m.changed.clear();
    m.deleted.clear();
    m.clearAll = false;
    return Status::Ok();
}

void Preferences::SetBusyTimeout(int milliseconds) {
    impl_->busyTimeoutMs = milliseconds;
    // Applies at once to an open connection; otherwise Open picks up the stored number.
    if (impl_->db) sqlite3_busy_timeout(impl_->db, milliseconds);
}

std::string Preferences::Path() const {
    // The path of the latest Open, even one that failed, and it is kept after Close.
    return impl_->path;
}

}  // namespace engine
