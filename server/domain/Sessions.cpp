// Login sessions.
#include "server/domain/Sessions.h"

#include "server/core/DateTime.h"
#include "server/core/SecureToken.h"
#include "server/core/ServerLog.h"
#include "server/core/Text.h"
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
    db.Prepare(
          "INSERT INTO sessoes (id_usuario, token_digest, criada_em, expira_em) VALUES (?, ?, ?, "
          "?)")
        .Bind(userId, SecureToken::Digest(c.token), now, c.expiresAt)
        .Run();
    if (db.HasError()) return std::nullopt;
    c.idSessao = db.LastInsertId();
    return c;
}

std::optional<Sessions::Authenticated> Sessions::Authenticate(Connection& db,
                                                              std::string_view token,
                                                              const std::string& now) {
    if (!SecureToken::LooksLikeToken(token)) return std::nullopt;
    Statement& st = db.Prepare(
                          "SELECT id_sessao, id_usuario, expira_em, (SELECT valor FROM "
                          "configuracao WHERE chave = 'sessao_duracao_horas') FROM sessoes "
                          "WHERE token_digest = ?")
                        .Bind(SecureToken::Digest(token));
    if (!st.Step()) return std::nullopt;
    Authenticated a{st.Int(0), st.Int(1)};
    std::string expires = st.Text(2);
    std::optional<int64_t> configured = st.IsNull(3) ? std::nullopt : Text::ParseInt(st.Text(3));
    st.Reset();
    int64_t hours = configured.value_or(0);
    if (hours <= 0) {
        for (const Settings::Definition& d : Settings::Definitions())
            if (std::string_view(d.key) == "sessao_duracao_horas")
                hours = Text::ParseInt(d.defaultValue).value_or(0);
    }
    if (expires <= now) return std::nullopt;
    // Sliding expiry, written at most once a minute per session.
    std::string renewed = DateTime::AddSeconds(now, hours * 3600);
    if (DateTime::AddSeconds(expires, 60) < renewed && !db.HasError()) {
        db.Prepare("UPDATE sessoes SET expira_em = ? WHERE id_sessao = ?")
            .Bind(renewed, a.idSessao)
            .Run();
        // A database that takes no writes (full, read-only) goes on serving reads: the session
        // keeps its expiry instead of the request failing. A clash or a dropped connection
        // stays an error, so that the request runs again.
        if (db.HasError() && !db.Conflicted()) {
            ServerLog::Warn("[Sessions] validade da sessão não renovada: " + db.ErrorText());
            db.ClearError();
        }
    }
    return a;
}

void Sessions::End(Connection& db, int64_t idSessao) {
    db.Prepare("DELETE FROM sessoes WHERE id_sessao = ?").Bind(idSessao).Run();
}

void Sessions::EndAllFor(Connection& db, int64_t userId) {
    db.Prepare("DELETE FROM sessoes WHERE id_usuario = ?").Bind(userId).Run();
}

}  // namespace agente::server
