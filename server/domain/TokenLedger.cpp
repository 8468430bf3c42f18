// Token balances with their ledger.
#include "server/domain/TokenLedger.h"

namespace agente::server {

// Changes a balance with one conditional UPDATE, reads the result back and records it with the
// change in movimentos_tokens. The two writes rely on the caller's transaction to stand or fall
// together.
std::optional<int64_t> TokenLedger::Apply(Connection& db, int64_t userId, int64_t delta,
                                          std::string_view reason, std::string_view reference,
                                          const std::string& now) {
    db.Prepare(
          "UPDATE utilizadores SET numero_tokens = numero_tokens + ?2 "
          "WHERE id = ?1 AND numero_tokens + ?2 >= 0")
        .Bind(userId, delta)
        .Run();
    // No row changes when the player is missing or the debit is too large: 5 tokens with a delta
    // of -8 would give -3.
    if (db.HasError() || db.Changes() != 1) return std::nullopt;
    int64_t balance = Balance(db, userId);
    db.Prepare(
          "INSERT INTO movimentos_tokens (id_usuario, delta, saldo, motivo, referencia, data) "
          "VALUES (?, ?, ?, ?, ?, ?)")
        .Bind(userId, delta, balance, reason, reference, now)
        .Run();
    if (db.HasError()) return std::nullopt;
    return balance;
}

// An unknown player reads as 0.
int64_t TokenLedger::Balance(Connection& db, int64_t userId) {
    Statement& st = db.Prepare("SELECT numero_tokens FROM utilizadores WHERE id = ?").Bind(userId);
    int64_t v = st.Step() ? st.Int(0) : 0;
    st.Reset();
    return v;
}

}  // namespace agente::server
