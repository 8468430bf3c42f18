// The persistent key-value preference store: typed int, float and text values by key, held in
// memory and written by Save() as one SQLite transaction (WAL), so a crash never leaves half a
// save. The file is private to the user (0600) under the data directory.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class CredentialStore;

class Preferences {
public:
    // Until Open succeeds the store works in memory only.
    // Opens (creating when missing, mode 0600) the store file and loads every value; the failure
    // message names the file (a directory that cannot be written, a file that is not a store).
    Status Open(const std::string& path);
    // Saves and closes; values stay readable in memory.
    void Close();
    bool IsOpen() const;

    // True for a key of any type. A key holding another type than the one asked for reads as the
    // default (GetInt of a text key gives defaultValue); a Set of another type replaces it.
    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last save in one transaction. Before Open there is no file:
    // the changes wait, and the next Open keeps them on top of what the file holds. A failed save
    // is logged, returns the reason (naming the file) and keeps the changes for the next save.
    Status Save();
    // Save for callers that go on the same way either way: a failure is logged by Save and the
    // changes wait for the next save.
    void SaveOrLog() { IgnoreResult(Save()); }

    // How long a save waits for another process holding the file's write lock (2 s by default).
    void SetBusyTimeout(int milliseconds);
    // The file given to the last Open (empty before).
    std::string Path() const;

    // The run's protected store, where the secrets that preference values stand for are kept
    // (not owned; null when the run has none).
    void SetProtectedStore(CredentialStore* store) { protectedStore_ = store; }
    CredentialStore* ProtectedStore() const { return protectedStore_; }

    Preferences();
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

private:
    struct Impl;
    Impl* impl_;
    CredentialStore* protectedStore_ = nullptr;
};

}  // namespace engine
