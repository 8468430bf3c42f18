// Credentials encrypted at rest in the data directory: "credentials.db" (SQLite) holds one sealed
// box per key (libsodium secretbox, a fresh nonce per write) under a random key kept in
// "credentials.key"; both files are 0600. A box that fails to open reads as absent, logged.
#pragma once
#include <array>
#include <string>

#include "engine/storage/SecretStore.h"

struct sqlite3;

namespace engine {

class EncryptedFileStore : public SecretStore {
public:
    static constexpr const char* kDatabaseFile = "credentials.db";
    static constexpr const char* kKeyFile = "credentials.key";

    EncryptedFileStore() = default;
    ~EncryptedFileStore() override;
    EncryptedFileStore(const EncryptedFileStore&) = delete;
    EncryptedFileStore& operator=(const EncryptedFileStore&) = delete;

    // Opens (creating when missing) both files in `dataDir`; the failure message names the file.
    Status Open(const std::string& dataDir);

    std::optional<std::string> Get(std::string_view key) override;
    Status Set(std::string_view key, std::string_view value) override;
    Status Delete(std::string_view key) override;

private:
    std::string Failure(const std::string& what) const;
    void Close();

    std::string databasePath_;
    sqlite3* db_ = nullptr;
    std::array<unsigned char, 32> key_{};
};

}  // namespace engine
