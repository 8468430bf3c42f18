// The --db value: which backend, and where.
#include "server/storage/DatabaseTarget.h"

#include "server/core/Text.h"
#include "server/storage/SqliteConnection.h"

namespace agente::server {

Result<DatabaseTarget> DatabaseTarget::Parse(std::string_view text) {
    using R = Result<DatabaseTarget>;
    std::string t = Text::Trim(text);
    if (t.empty()) return R::Fail("falta --db FICHEIRO ou --db postgresql://...");
    size_t sep = t.find("://");
    if (sep == std::string::npos) return R::Ok({Backend::Sqlite, t});
    std::string scheme = Text::AsciiLower(t.substr(0, sep));
    if (scheme != "postgresql" && scheme != "postgres")
        return R::Fail("--db: esquema desconhecido \"" + scheme +
                       "://\" (use um ficheiro SQLite ou postgresql://...)");
    return R::Fail("--db: este servidor foi compilado sem PostgreSQL");
}

std::unique_ptr<Connection> DatabaseTarget::Open(std::mutex* sqliteWriter,
                                                 std::string& error) const {
    return SqliteConnection::Open(location, sqliteWriter, error);
}

}  // namespace agente::server
