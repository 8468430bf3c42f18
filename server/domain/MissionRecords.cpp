// Sign-ups, mission sessions and results as stored.
#include "server/domain/MissionRecords.h"

#include "server/core/SecureToken.h"

namespace agente::server {

namespace {

// The query must yield one number and take the user before the prize, since both are bound by
// position.
int64_t Count(Connection& db, std::string_view sql, int64_t user, int64_t prize) {
    Statement& st = db.Prepare(sql).Bind(user, prize);
    int64_t n = st.Step() ? st.Int(0) : 0;
    st.Reset();
    return n;
}

}  // namespace

bool MissionRecords::SignedUp(Connection& db, int64_t user, int64_t prize) {
    return Count(db, "SELECT COUNT(*) FROM inscricoes WHERE id_usuario = ? AND id_premio = ?", user,
                 prize) > 0;
}

bool MissionRecords::AddSignUp(Connection& db, int64_t user, int64_t prize, int64_t paid,
                               const std::string& now) {
    db.Prepare(
          "INSERT OR IGNORE INTO inscricoes (id_usuario, id_premio, custo_pago, data_inscricao) "
          "VALUES (?, ?, ?, ?)")
        .Bind(user, prize, paid, now)
        .Run();
    // A duplicate is skipped without an error and changes no row, so the change count is what
    // tells a new sign-up from an existing one. This relies on the table's uniqueness constraint.
    return !db.HasError() && db.Changes() == 1;
}

int64_t MissionRecords::SessionCount(Connection& db, int64_t user, int64_t prize) {
    return Count(db, "SELECT COUNT(*) FROM sessoes_missao WHERE id_usuario = ? AND id_premio = ?",
                 user, prize);
}

// Reads the player's sessions of the prize in no set order, which is fine because one closed
// session settles the matter whatever the others say. With no rows the state stays NotStarted. Use
// openSession only with JustOpened or LeftOpen: under Played it may still hold an open session met
// before the closed one.
PaidMission MissionRecords::PaidMissionOf(Connection& db, int64_t user, int64_t prize,
                                          const std::string& graceStart) {
    Statement& st = db.Prepare(
                          "SELECT id_sessao, estado, data_inicio FROM sessoes_missao "
                          "WHERE id_usuario = ? AND id_premio = ?")
                        .Bind(user, prize);
    PaidMission m;
    while (st.Step()) {
        std::string estado = st.Text(1);
        // Both 'terminada' and 'cancelada' land here, so abandoning a paid mission uses it up just
        // as finishing it does.
        if (estado != "aberta") {
            m.state = PaidMission::Played;
            break;
        }
        m.openSession = st.Int(0);
        // The times are compared as text, so graceStart must come in the same format as
        // data_inicio. The comparison is strict: a session opened exactly at graceStart is already
        // LeftOpen.
        m.state = st.Text(2) > graceStart ? PaidMission::JustOpened : PaidMission::LeftOpen;
    }
    st.Reset();
    return m;
}

// Only a session still 'aberta' matches, so a request id whose session has finished or been
// cancelled gives 0, just like an unknown one.
int64_t MissionRecords::OpenSessionOfRequest(Connection& db, int64_t user, int64_t prize,
                                             std::string_view idPedido) {
    Statement& st = db.Prepare(
                          "SELECT id_sessao FROM sessoes_missao WHERE id_usuario = ? AND "
                          "id_premio = ? AND estado = 'aberta' AND id_pedido = ?")
                        .Bind(user, prize, idPedido);
    int64_t id = st.Step() ? st.Int(0) : 0;
    st.Reset();
    return id;
}

// The table receives the token's digest, not the token; FindSession digests the token it is given
// and looks for the same value, so the caller must have used the same digest.
int64_t MissionRecords::OpenSession(Connection& db, int64_t user, int64_t prize,
                                    std::string_view tokenDigest, std::string_view origem,
                                    int64_t attempt, std::string_view idPedido,
                                    const std::string& now) {
    db.Prepare(
          "INSERT INTO sessoes_missao (id_usuario, id_premio, token_digest, estado, "
          "origem_inicio, tentativa_numero, id_pedido, data_inicio) "
          "VALUES (?, ?, ?, 'aberta', ?, ?, ?, ?)")
        .Bind(user, prize, tokenDigest, origem, attempt, idPedido, now)
        .Run();
    // The id is the connection's last insert, so no other insert may come between the two calls.
    return db.LastInsertId();
}

// Replacing the digest is what retires the old token, as FindSession can no longer match it. The
// start time and attempt number stay, so renewing does not extend the grace that PaidMissionOf
// measures. The state is not checked here; the caller picks an open session.
void MissionRecords::RenewSession(Connection& db, int64_t sessionId, std::string_view tokenDigest,
                                  std::string_view origem) {
    db.Prepare("UPDATE sessoes_missao SET token_digest = ?, origem_inicio = ? WHERE id_sessao = ?")
        .Bind(tokenDigest, origem, sessionId)
        .Run();
}

std::optional<GameSession> MissionRecords::FindSession(Connection& db, std::string_view token,
                                                       int64_t user) {
    // Text that cannot be a token is turned away before any digest or query is spent on it.
    if (!SecureToken::LooksLikeToken(token)) return std::nullopt;
    // The user is part of the match, so a token presented by another player finds nothing. The
    // state is not: finished and cancelled sessions are returned too, and the caller has to look
    // at estado.
    Statement& st = db.Prepare(
                          "SELECT id_sessao, id_usuario, id_premio, estado, tentativa_numero "
                          "FROM sessoes_missao WHERE token_digest = ? AND id_usuario = ?")
                        .Bind(SecureToken::Digest(token), user);
    if (!st.Step()) return std::nullopt;
    // The values fill GameSession by position, so the SELECT's columns and the struct's fields
    // must keep the same order.
    GameSession s{st.Int(0), st.Int(1), st.Int(2), st.Text(3), st.Int(4)};
    st.Reset();
    return s;
}

// The condition on estado keeps a finished session's state and end time intact; cancelling one
// that is already closed changes nothing.
void MissionRecords::CancelSession(Connection& db, int64_t sessionId, std::string_view motivo,
                                   const std::string& now) {
    db.Prepare(
          "UPDATE sessoes_missao SET estado = 'cancelada', motivo = ?, data_fim = ? "
          "WHERE id_sessao = ? AND estado = 'aberta'")
        .Bind(motivo, now, sessionId)
        .Run();
}

// Closes the session first and inserts afterwards, because the conditional update decides which of
// two competing finishes may write a result. The result row comes next, since each answer row
// needs its id.
int64_t MissionRecords::RecordResult(Connection& db, const GameSession& session, int64_t certas,
                                     int64_t certasCliente, int64_t pontos, int64_t tempoCs,
                                     bool countsForRanking, const std::vector<AnswerSlot>& slots,
                                     const std::string& now) {
    db.Prepare(
          "UPDATE sessoes_missao SET estado = 'terminada', data_fim = ? "
          "WHERE id_sessao = ? AND estado = 'aberta'")
        .Bind(now, session.id)
        .Run();
    // Exactly one changed row means this call closed the session. Zero means it was already
    // closed, and going on would give it a second result.
    if (db.HasError() || db.Changes() != 1) return 0;
    // The key comes back with the insert, and the answers go in one statement: a finish's
    // round trips do not grow with its slots.
    Statement& st =
        db.Prepare(
              "INSERT INTO resultados (id_sessao, id_usuario, id_premio, "
              "numero_respostas_certas, respostas_certas_cliente, numero_pontos_total, "
              "tempo_total_cs, conta_ranking, data_resultado) VALUES (?, ?, ?, ?, ?, ?, "
              "?, ?, ?) RETURNING id_resultado")
            .Bind(session.id, session.user, session.prize, certas, certasCliente, pontos, tempoCs,
                  countsForRanking ? 1 : 0, now);
    int64_t resultId = st.Step() ? st.Int(0) : 0;
    st.Reset();
    // Without slots the INSERT below would end at VALUES with no row after it, which is not valid
    // SQL.
    if (slots.empty() || resultId == 0) return resultId;
    std::string sql =
        "INSERT INTO respostas (id_resultado, indice, id_pergunta, resposta_dada) VALUES ";
    // One group of four placeholders per slot, with a comma before each but the first: three slots
    // give twelve placeholders.
    for (size_t n = 0; n < slots.size(); ++n) sql += n ? ", (?, ?, ?, ?)" : "(?, ?, ?, ?)";
    Statement& answers = db.Prepare(sql);
    for (size_t n = 0; n < slots.size(); ++n) {
        // Positions count from 1, four to a slot: the third slot (n = 2) has at = 8 and fills
        // positions 9 to 12, with indice 3. A slot without a question is stored too, with its -1.
        int at = static_cast<int>(4 * n);
        answers.BindAt(at + 1, resultId)
            .BindAt(at + 2, static_cast<int64_t>(n + 1))
            .BindAt(at + 3, slots[n].question)
            .BindAt(at + 4, slots[n].answer);
    }
    answers.Run();
    return resultId;
}

// The attempt number is kept on the session and not on the result, hence the join. The columns
// follow RecordedResult's field order, which the braces below depend on.
std::optional<RecordedResult> MissionRecords::Result(Connection& db, int64_t resultId) {
    Statement& st = db.Prepare(
                          "SELECT r.id_resultado, r.id_sessao, r.numero_respostas_certas, "
                          "r.numero_pontos_total, r.tempo_total_cs, s.tentativa_numero FROM "
                          "resultados r JOIN sessoes_missao s ON s.id_sessao = r.id_sessao "
                          "WHERE r.id_resultado = ?")
                        .Bind(resultId);
    std::optional<RecordedResult> r;
    if (st.Step())
        r = RecordedResult{st.Int(0), st.Int(1), st.Int(2), st.Int(3), st.Int(4), st.Int(5)};
    st.Reset();
    return r;
}

// One row is enough to read, because RecordResult inserts only in the call that closed the
// session.
int64_t MissionRecords::ResultOfSession(Connection& db, int64_t sessionId) {
    Statement& st =
        db.Prepare("SELECT id_resultado FROM resultados WHERE id_sessao = ?").Bind(sessionId);
    int64_t id = st.Step() ? st.Int(0) : 0;
    st.Reset();
    return id;
}

}  // namespace agente::server
