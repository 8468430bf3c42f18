// Protected credentials (the remembered password): text values by key, never on disk in the
// clear. The desktop keyring holds them when one answers; otherwise they are encrypted at rest in
// the data directory (EncryptedFileStore). The same calls either way.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class SecretStore;

enum class CredentialBackend {
    Auto,     // the keyring when one answers, else the encrypted file
    File,     // the encrypted file in the data directory
    Keyring,  // the keyring only; Open fails when none answers
};

class CredentialStore {
public:
    // The environment variable that overrides Auto: "file" or "keyring".
    static constexpr const char* kBackendVariable = "AGENTE_CREDENTIAL_STORE";

    CredentialStore();
    ~CredentialStore();
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    // Opens the store of `dataDir` (created 0700 when missing). The failure message names the
    // file or says why the keyring refused; the store then stays closed.
    Status Open(const std::string& dataDir, CredentialBackend backend = CredentialBackend::Auto);
    void Close();
    bool IsOpen() const;
    // File or Keyring once open.
    CredentialBackend Backend() const { return backend_; }

    // A value that cannot be trusted (a tampered box) reads as absent, with a warning logged.
    bool Has(std::string_view key) const;
    std::optional<std::string> Get(std::string_view key) const;
    Status Set(std::string_view key, std::string_view value);
    // Deleting an absent key succeeds.
    Status Delete(std::string_view key);

    // Values held for this run only and never written anywhere: what a caller keeps when Set
    // refused a value (the store closed or failing). They outlive Close and go with the store.
    void KeepForRun(std::string_view key, std::string_view value);
    std::optional<std::string> KeptForRun(std::string_view key) const;
    void ForgetKeptForRun(std::string_view key);

private:
    std::unique_ptr<SecretStore> store_;
    std::map<std::string, std::string, std::less<>> keptForRun_;
    CredentialBackend backend_ = CredentialBackend::Auto;
};

}  // namespace engine
