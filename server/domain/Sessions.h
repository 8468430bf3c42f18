// Login sessions: a random 256-bit token per login, stored only as its digest, valid until an
// expiry that slides forward with use. Logout ends one; a password change ends all of a player's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/storage/Connection.h"

namespace agente::server {

class Sessions {
public:
    // The refusal for a missing, unknown or expired token; the client's guard recognises it.
    static constexpr const char* kRefused = "Sessão inválida ou expirada.";

    struct Created {
        int64_t idSessao = 0;
        std::string token;
        std::string expiresAt;
    };
    struct Authenticated {
        int64_t idSessao = 0;
        int64_t userId = 0;
    };

    static std::optional<Created> Create(Connection& db, int64_t userId, const std::string& now,
                                         int64_t hours);
    // The session of `token`, renewed to the configured lifetime; one statement reads the
    // session and that lifetime together (plus a renewal at most once a minute).
    static std::optional<Authenticated> Authenticate(Connection& db, std::string_view token,
                                                     const std::string& now);

    // For a route that reads the session in its own statement, beside what it needs, so that
    // the check costs no round trip of its own: the statement selects kColumns first, from
    // `sessoes s` matched on `s.token_digest = ` the token's Digest (no row: no session).
    static constexpr const char* kColumns =
        "s.id_sessao, s.id_usuario, s.expira_em, (SELECT valor FROM configuracao WHERE chave = "
        "'sessao_duracao_horas')";
    struct Row {
        Authenticated session;
        std::string expiresAt;
        std::optional<std::string> configuredHours;
    };
    // The digest to bind, or nothing for a text that cannot be a token (refused unread).
    static std::optional<std::string> DigestOf(std::string_view token);
    // kColumns of the statement's current row.
    static Row Read(const Statement& st);
    // The row's session when it has not expired, renewed (a write at most once a minute); call
    // it once the statement is reset.
    static std::optional<Authenticated> Accept(Connection& db, const Row& row,
                                               const std::string& now);
    static void End(Connection& db, int64_t idSessao);
    static void EndAllFor(Connection& db, int64_t userId);
};

}  // namespace agente::server
