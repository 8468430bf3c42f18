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

    // Asks the keyring for a value that does not exist: true when it answers. `why` receives
    // the keyring's error otherwise.
    bool Answers(std::string* why = nullptr) const;

    std::optional<std::string> Get(std::string_view key) override;
    // Values travel as C text: a value holding a NUL byte is refused.
    Status Set(std::string_view key, std::string_view value) override;
    Status Delete(std::string_view key) override;

private:
    std::string scope_;
};

}  // namespace engine
