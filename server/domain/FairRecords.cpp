// Fair sessions as stored.
#include "server/domain/FairRecords.h"

#include <cmath>

#include "server/core/DateTime.h"

namespace agente::server {

namespace {

// A NULL column stays "no value", so an event that has not happened yet cannot be mistaken for one
// at millisecond 0.
std::optional<long long> Millis(const Statement& st, int col) {
    if (st.IsNull(col)) return std::nullopt;
    return st.Int(col);
}

// Places are stored as whole millionths of a degree, rounded to the nearest and not cut:
// -23.5505199 is kept as -23550520, and Load divides it back to -23.55052. A place drawn at GO and
// the same place loaded later can thus differ by up to half a millionth.
int64_t Micro(double degrees) {
    return static_cast<int64_t>(std::llround(degrees * 1e6));
}

}  // namespace

long long FairRecords::StartMs(Connection& db, int64_t sessionId) {
    Statement& st =
        db.Prepare("SELECT data_inicio FROM sessoes_missao WHERE id_sessao = ?").Bind(sessionId);
    std::string text = st.Step() ? st.Text(0) : "";
    st.Reset();
    auto t = DateTime::Parse(text);
    // The parsed time counts seconds, while the fair session's other times are in milliseconds.
    // The cast comes before the multiplication so that the product is worked out in 64 bits.
    return t ? static_cast<long long>(*t) * 1000 : 0;
}

std::optional<FairSession> FairRecords::Load(Connection& db, int64_t sessionId) {
    Statement& head = db.Prepare("SELECT pedido_go_ms, go_ms FROM jogo_justo WHERE id_sessao = ?")
                          .Bind(sessionId);
    if (!head.Step()) return std::nullopt;
    FairSession s;
    s.sessionId = sessionId;
    s.askedMs = head.Int(0);
    s.goMs = head.Int(1);
    head.Reset();
    s.startMs = StartMs(db, sessionId);
    // The order by indice matters: FairSession expects its UFOs in flying order, and the current
    // one is the first without an answer.
    Statement& st = db.Prepare(
                          "SELECT indice, latitude_micro, longitude_micro, regiao, id_pergunta, "
                          "mais_cedo_ms, servida_ms, resposta, respondida_ms, certa "
                          "FROM jogo_justo_ovnis WHERE id_sessao = ? ORDER BY indice")
                        .Bind(sessionId);
    while (st.Step()) {
        FairUfo u;
        u.indice = static_cast<int>(st.Int(0));
        u.lugar = {st.Int(1) / 1e6, st.Int(2) / 1e6};
        u.regiao = st.Text(3);
        u.question = st.Int(4);
        u.earliestMs = Millis(st, 5);
        u.servedMs = Millis(st, 6);
        u.answer = st.Text(7);
        u.answeredMs = Millis(st, 8);
        u.right = st.Int(9) != 0;
        s.ufos.push_back(std::move(u));
    }
    st.Reset();
    return s;
}

// Writes the GO row and then one row per UFO, so the caller's transaction is what keeps a session
// from being stored with only some of them. The served and answered columns are left out here;
// SetServed and SetAnswered fill them in later.
void FairRecords::Create(Connection& db, const FairSession& s) {
    db.Prepare("INSERT INTO jogo_justo (id_sessao, pedido_go_ms, go_ms) VALUES (?, ?, ?)")
        .Bind(s.sessionId, s.askedMs, s.goMs)
        .Run();
    for (const FairUfo& u : s.ufos) {
        Statement& st = db.Prepare(
            "INSERT INTO jogo_justo_ovnis (id_sessao, indice, latitude_micro, longitude_micro, "
            "regiao, id_pergunta, mais_cedo_ms) VALUES (?, ?, ?, ?, ?, ?, ?)");
        // A UFO whose earliest arrival is not known yet gets an explicit NULL, which Millis reads
        // back as no value until SetEarliest writes one.
        if (u.earliestMs)
            st.Bind(s.sessionId, u.indice, Micro(u.lugar.latitude), Micro(u.lugar.longitude),
                    u.regiao, u.question, *u.earliestMs);
        else
            st.Bind(s.sessionId, u.indice, Micro(u.lugar.latitude), Micro(u.lugar.longitude),
                    u.regiao, u.question, nullptr);
        st.Run();
    }
}

// Unlike the two setters below, this one has no NULL condition: a second call replaces the time.
void FairRecords::SetEarliest(Connection& db, int64_t sessionId, int indice, long long ms) {
    db.Prepare("UPDATE jogo_justo_ovnis SET mais_cedo_ms = ? WHERE id_sessao = ? AND indice = ?")
        .Bind(ms, sessionId, indice)
        .Run();
}

// Only the first serving counts. Served at 5000 and asked for again at 7000, the UFO keeps 5000.
void FairRecords::SetServed(Connection& db, int64_t sessionId, int indice, long long ms) {
    db.Prepare(
          "UPDATE jogo_justo_ovnis SET servida_ms = ? WHERE id_sessao = ? AND indice = ? AND "
          "servida_ms IS NULL")
        .Bind(ms, sessionId, indice)
        .Run();
}

// Answer, verdict and arrival time go in together and once: after respondida_ms is set, a repeated
// or changed answer matches no row and leaves all three as they were.
void FairRecords::SetAnswered(Connection& db, int64_t sessionId, int indice,
                              std::string_view answer, bool right, long long ms) {
    db.Prepare(
          "UPDATE jogo_justo_ovnis SET resposta = ?, certa = ?, respondida_ms = ? "
          "WHERE id_sessao = ? AND indice = ? AND respondida_ms IS NULL")
        .Bind(answer, right ? 1 : 0, ms, sessionId, indice)
        .Run();
}

}  // namespace agente::server
