// Login sessions.
#include "server/domain/Sessions.h"

#include "server/core/DateTime.h"
#include "server/core/SecureToken.h"
#include "server/core/ServerLog.h"
#include "server/domain/Settings.h"

namespace agente::server {

std::optional<Sessions::Created> Sessions::Create(Connection& db, int64_t userId,
                                                  const std::string& now, int64_t hours) {
    Created c;
    c.token = SecureToken::New();
    c.expiresAt = DateTime::AddSeconds(now, hours * 3600);
    // Expired sessions of the player are dropped on the way.
    db.Prepare("DELETE FROM sessoes WHERE id_usuario = ? AND expira_em <= ?")
        .Bind(userId, now)
        .Run();
    // The key comes back with the insert: no second round trip for it.
    Statement& st = db.Prepare(
                          "INSERT INTO sessoes (id_usuario, token_digest, criada_em, expira_em) "
                          "VALUES (?, ?, ?, ?) RETURNING id_sessao")
                        .Bind(userId, SecureToken::Digest(c.token), now, c.expiresAt);
    bool stored = st.Step();
    if (stored) c.idSessao = st.Int(0);
    st.Reset();
    if (!stored || db.HasError()) return std::nullopt;
    return c;
}

std::optional<std::string> Sessions::DigestOf(std::string_view token) {
    if (!SecureToken::LooksLikeToken(token)) return std::nullopt;
    return SecureToken::Digest(token);
}

Sessions::Row Sessions::Read(const Statement& st) {
    Row row;
    row.session = {st.Int(0), st.Int(1)};
    row.expiresAt = st.Text(2);
    if (!st.IsNull(3)) row.configuredHours = st.Text(3);
    return row;
}

std::optional<Sessions::Authenticated> Sessions::Authenticate(Connection& db,
                                                              std::string_view token,
                                                              const std::string& now) {
    auto digest = DigestOf(token);
    if (!digest) return std::nullopt;
    Statement& st =
        db.Prepare(std::string("SELECT ") + kColumns + " FROM sessoes s WHERE s.token_digest = ?")
            .Bind(*digest);
    if (!st.Step()) return std::nullopt;
    Row row = Read(st);
    st.Reset();
    return Accept(db, row, now);
}

std::optional<Sessions::Authenticated> Sessions::Accept(Connection& db, const Row& row,
                                                        const std::string& now) {
    if (row.expiresAt <= now) return std::nullopt;
    int64_t hours = Settings::IntOf("sessao_duracao_horas", row.configuredHours);
    if (hours <= 0) hours = Settings::IntOf("sessao_duracao_horas", std::nullopt);
    // Sliding expiry, written at most once a minute per session.
    std::string renewed = DateTime::AddSeconds(now, hours * 3600);
    if (DateTime::AddSeconds(row.expiresAt, 60) < renewed && !db.HasError()) {
        db.Prepare("UPDATE sessoes SET expira_em = ? WHERE id_sessao = ?")
            .Bind(renewed, row.session.idSessao)
            .Run();
        // A database that takes no writes (full, read-only) goes on serving reads: the session
        // keeps its expiry instead of the request failing. A clash or a dropped connection
        // stays an error, so that the request runs again.
        if (db.HasError() && !db.Conflicted()) {
            ServerLog::Warn("[Sessions] validade da sessão não renovada: " + db.ErrorText());
            db.ClearError();
        }
    }
    return row.session;
}

void Sessions::End(Connection& db, int64_t idSessao) {
    db.Prepare("DELETE FROM sessoes WHERE id_sessao = ?").Bind(idSessao).Run();
}

void Sessions::EndAllFor(Connection& db, int64_t userId) {
    db.Prepare("DELETE FROM sessoes WHERE id_usuario = ?").Bind(userId).Run();
}

}  // namespace agente::server
