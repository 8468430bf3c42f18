// One-use links sent by mail.
#include "server/domain/EmailLinks.h"

#include "server/core/DateTime.h"
#include "server/core/SecureToken.h"

namespace agente::server {

// Issues and redeems mail links as rows of links_email. Only the digest is stored, so the token
// Create returns is the one copy to put in the mail. Renew retires the player's earlier links of
// that kind and then calls Create. Find checks kind and expiry without spending the link; Use
// spends it but checks neither, so a caller needs Find first and must then obey Use's answer.
std::string EmailLinks::Create(Connection& db, int64_t userId, const char* kind,
                               const std::string& now, long long validSeconds) {
    std::string token = SecureToken::New();
    db.Prepare(
          "INSERT INTO links_email (id_usuario, tipo, token_digest, expira_em) VALUES (?, ?, ?, ?)")
        .Bind(userId, kind, SecureToken::Digest(token), DateTime::AddSeconds(now, validSeconds))
        .Run();
    return token;
}

std::string EmailLinks::Renew(Connection& db, int64_t userId, const char* kind,
                              const std::string& now, long long validSeconds) {
    // The player's row is the turn: a write to it holds every other renewal for the player
    // until this transaction ends, and the next one then sees (and cancels) this link.
    db.Prepare("UPDATE utilizadores SET email_confirmado = email_confirmado WHERE id = ?")
        .Bind(userId)
        .Run();
    // Must run before Create, or the new link would be cancelled along with the old ones.
    db.Prepare(
          "UPDATE links_email SET usado_em = ? WHERE id_usuario = ? AND tipo = ? AND "
          "usado_em IS NULL")
        .Bind(now, userId, kind)
        .Run();
    return Create(db, userId, kind, now, validSeconds);
}

std::optional<int64_t> EmailLinks::Find(Connection& db, std::string_view token, const char* kind,
                                        const std::string& now) {
    if (!SecureToken::LooksLikeToken(token)) return std::nullopt;
    // The expiry must be later than `now`: a link expiring exactly at `now` is no longer found.
    Statement& st = db.Prepare(
                          "SELECT id_usuario FROM links_email WHERE token_digest = ? AND tipo = ? "
                          "AND usado_em IS NULL AND expira_em > ?")
                        .Bind(SecureToken::Digest(token), kind, now);
    if (!st.Step()) return std::nullopt;
    int64_t id = st.Int(0);
    st.Reset();
    return id;
}

bool EmailLinks::Use(Connection& db, std::string_view token, const std::string& now) {
    // The IS NULL condition decides races: the first request changes one row, a second with the
    // same token changes none and gets false.
    db.Prepare("UPDATE links_email SET usado_em = ? WHERE token_digest = ? AND usado_em IS NULL")
        .Bind(now, SecureToken::Digest(token))
        .Run();
    return db.Changes() == 1;
}

}  // namespace agente::server
