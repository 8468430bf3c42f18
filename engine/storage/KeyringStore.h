// Credentials in the desktop keyring (Secret Service through libsecret), kept apart per data
// directory. Used only when a keyring answers: without a session bus every call fails at once.
#pragma once
#include <string>

#include "engine/storage/SecretStore.h"

namespace engine {

class KeyringStore : public SecretStore {
public:
    // `scope` separates the values of one data directory from another's.
    explicit KeyringStore(std::string scope) : scope_(std::move(scope)) {}

    // Asks the keyring for a value that does not exist: succeeds when it answers, otherwise
    // fails with the keyring's error.
    Status Answers() const;

    std::optional<std::string> Get(std::string_view key) override;
    // Values travel as C text: a value holding a NUL byte is refused.
    Status Set(std::string_view key, std::string_view value) override;
    Status Delete(std::string_view key) override;

private:
    std::string scope_;
};

}  // namespace engine
