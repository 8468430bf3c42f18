// Operator settings kept in the database (table configuracao): the public app configuration,
// the price of a token, maintenance, the published client version and the game's limits. Each
// key has a default and a check; a stored value always passed its check.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/Result.h"
#include "server/storage/Connection.h"

namespace agente::server {

class Settings {
public:
    struct Definition {
        const char* key;
        const char* defaultValue;
        const char* description;
    };
    static const std::vector<Definition>& Definitions();

    // The stored value, or the key's default.
    static std::string Get(Connection& db, std::string_view key);
    static int64_t GetInt(Connection& db, std::string_view key);
    // The whole number a stored value (nothing when the key has no row) stands for, as GetInt
    // reads it: for a statement that reads a setting beside its own columns.
    static int64_t IntOf(std::string_view key, const std::optional<std::string>& stored);
    // Checks the value for the key, stores it in its canonical form ("2.5" -> "2.50").
    static Status Set(Connection& db, std::string_view key, std::string_view value,
                      const std::string& now);
    // When the public configuration last changed (empty before any change).
    static std::string UpdatedAt(Connection& db);
    // The version the server accepts: the setting when not blank, else the build's version.
    static std::string PublishedVersion(Connection& db, const std::string& buildVersion);
    static bool InMaintenance(Connection& db);
    static int64_t TokenPriceCents(Connection& db);
};

}  // namespace agente::server
