// Where protected credentials are kept: the encrypted file in the data directory or the desktop
// keyring. CredentialStore picks one; both keep text values by key.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The value, or nothing when the key is absent or its stored value cannot be trusted.
    virtual std::optional<std::string> Get(std::string_view key) = 0;
    virtual Status Set(std::string_view key, std::string_view value) = 0;
    // Deleting an absent key succeeds.
    virtual Status Delete(std::string_view key) = 0;
};

}  // namespace engine
