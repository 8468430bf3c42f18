// Chooses where credentials live and forwards to it.
#include "engine/storage/CredentialStore.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/EncryptedFileStore.h"
#include "engine/storage/KeyringStore.h"
#include "engine/storage/PrivateFile.h"

namespace engine {
namespace {

// Opening settles on one backend, and every later key call goes to that one object. An explicit
// request beats the environment variable, which is read only under Auto; unset or with a value
// other than "file" or "keyring", it leaves Auto in place. Auto probes the keyring and falls back
// to the encrypted file when the probe fails. Values kept for the run sit in a separate map that
// the backend never sees.
CredentialBackend FromEnvironment(CredentialBackend requested) {
    if (requested != CredentialBackend::Auto) return requested;
    const char* forced = std::getenv(CredentialStore::kBackendVariable);
    std::string_view value = forced ? forced : "";
    if (value == "file") return CredentialBackend::File;
    if (value == "keyring") return CredentialBackend::Keyring;
    return CredentialBackend::Auto;
}

}  // namespace

// Defined here, where SecretStore is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
CredentialStore::CredentialStore() = default;
CredentialStore::~CredentialStore() = default;

Status CredentialStore::Open(const std::string& dataDir, CredentialBackend requested) {
    // Closing first means that any failure below leaves the store closed, not on the previous
    // directory.
    Close();
    if (Status made = PrivateFile::EnsureDirectory(dataDir); !made)
        return Status::Fail("não foi possível criar a pasta de dados " + dataDir + ": " +
                            made.message);
    std::error_code ec;
    // Two spellings of one directory, such as "data" and "./data", must give the same keyring
    // scope, or saved values would seem lost. When resolving fails, the path is used as given.
    std::string scope = std::filesystem::weakly_canonical(dataDir, ec).string();
    if (ec || scope.empty()) scope = dataDir;

    CredentialBackend backend = FromEnvironment(requested);
    if (backend != CredentialBackend::File) {
        auto keyring = std::make_unique<KeyringStore>(scope);
        Status answers = keyring->Answers();
        if (answers) {
            store_ = std::move(keyring);
            backend_ = CredentialBackend::Keyring;
            Log::Info("[CredentialStore] credenciais no porta-chaves do sistema");
            return Status::Ok();
        }
        // Only an explicit Keyring fails here; Auto goes on to the file.
        if (backend == CredentialBackend::Keyring)
            return Status::Fail("o porta-chaves do sistema não respondeu: " + answers.message);
    }

    auto file = std::make_unique<EncryptedFileStore>();
    if (Status opened = file->Open(dataDir); !opened) return opened;
    store_ = std::move(file);
    backend_ = CredentialBackend::File;
    return Status::Ok();
}

void CredentialStore::Close() {
    store_.reset();
    backend_ = CredentialBackend::Auto;
}

bool CredentialStore::IsOpen() const {
    return store_ != nullptr;
}

bool CredentialStore::Has(std::string_view key) const {
    // Reads the whole value, so a box that does not open counts as missing and logs its warning
    // here too.
    return Get(key).has_value();
}

std::optional<std::string> CredentialStore::Get(std::string_view key) const {
    return store_ ? store_->Get(key) : std::nullopt;
}

Status CredentialStore::Set(std::string_view key, std::string_view value) {
    if (!store_) return Status::Fail("as credenciais não estão abertas");
    return store_->Set(key, value);
}

Status CredentialStore::Delete(std::string_view key) {
    if (!store_) return Status::Fail("as credenciais não estão abertas");
    return store_->Delete(key);
}

void CredentialStore::KeepForRun(std::string_view key, std::string_view value) {
    keptForRun_[std::string(key)] = std::string(value);
}

std::optional<std::string> CredentialStore::KeptForRun(std::string_view key) const {
    if (auto it = keptForRun_.find(key); it != keptForRun_.end()) return it->second;
    return std::nullopt;
}

void CredentialStore::ForgetKeptForRun(std::string_view key) {
    if (auto it = keptForRun_.find(key); it != keptForRun_.end()) keptForRun_.erase(it);
}

}  // namespace engine
