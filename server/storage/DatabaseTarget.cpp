// The --db value: which backend, and where.
#include "server/storage/DatabaseTarget.h"

#include "server/core/Text.h"
#include "server/storage/PgConnection.h"
#include "server/storage/SqliteConnection.h"

namespace agente::server {

// Turns the --db text into a backend and a location, from which Open makes connections. Parse
// works on the text alone and never contacts the database; a bad host or path shows only in Open.
Result<DatabaseTarget> DatabaseTarget::Parse(std::string_view text) {
    using R = Result<DatabaseTarget>;
    std::string t = Text::Trim(text);
    if (t.empty()) return R::Fail("falta --db FICHEIRO ou --db postgresql://...");
    size_t sep = t.find("://");
    // Without "://" the whole trimmed text is a file path, so "jogo.db" needs no scheme.
    if (sep == std::string::npos) return R::Ok({Backend::Sqlite, t});
    std::string scheme = Text::AsciiLower(t.substr(0, sep));
    if (scheme != "postgresql" && scheme != "postgres")
        return R::Fail("--db: esquema desconhecido \"" + scheme +
                       "://\" (use um ficheiro SQLite ou postgresql://...)");
    // libpq also reads a password from the URL's query (?password=...); both forms are refused.
    std::string lower = Text::AsciiLower(t);
    size_t hostStart = sep + 3;
    size_t hostEnd = t.find_first_of("/?", hostStart);
    std::string authority =
        t.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // The last @ is the separator, so an @ inside the password still leaves the colon on its left.
    size_t at = authority.rfind('@');
    bool inUserInfo =
        at != std::string::npos && authority.substr(0, at).find(':') != std::string::npos;
    if (inUserInfo || lower.find("password=") != std::string::npos)
        return R::Fail(
            "--db: o URL não pode levar a password (ficaria visível na lista de processos); "
            "use PGPASSWORD ou ~/.pgpass");
    return R::Ok({Backend::Postgres, t});
}

Result<std::unique_ptr<Connection>> DatabaseTarget::Open(std::mutex* sqliteWriter) const {
    using R = Result<std::unique_ptr<Connection>>;
    if (IsPostgres()) {
        auto c = PgConnection::Open(location);
        TRY(c);
        return R::Ok(std::move(*c));
    }
    auto c = SqliteConnection::Open(location, sqliteWriter);
    TRY(c);
    return R::Ok(std::move(*c));
}

}  // namespace agente::server
