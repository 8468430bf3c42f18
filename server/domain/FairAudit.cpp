// A result's timeline.
#include "server/domain/FairAudit.h"

#include <cstdio>

#include "server/core/DateTime.h"
#include "server/core/Text.h"
#include "server/domain/FairRecords.h"

namespace agente::server {

namespace {

// Milliseconds after GO as "+12.345 s"; "-" when the moment never came.
std::string After(const std::optional<long long>& ms, long long goMs) {
    // The sign is always printed: a moment 1500 ms before GO reads "-1.500 s".
    if (!ms) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%+.3f s", double(*ms - goMs) / 1000.0);
    return text;
}

// Answers are stored as the texts "1" to "3"; anything else, an empty answer included, shows as
// "-".
std::string Letter(const std::string& answer) {
    if (answer == "1") return "A";
    if (answer == "2") return "B";
    if (answer == "3") return "C";
    return "-";
}

}  // namespace

// Joins three sources into one text: the stored result row, the session's fair-play record, and a
// fresh replay of that record by FairPlay. It fails only when the query gives no row, which
// through the inner joins also happens when the player or session row is gone.
Result<std::string> FairAudit::Timeline(Connection& db, int64_t resultId) {
    Statement& st = db.Prepare(
                          "SELECT r.id_sessao, r.id_usuario, u.nickname, r.id_premio, "
                          "r.numero_respostas_certas, r.numero_pontos_total, r.tempo_total_cs, "
                          "r.conta_ranking, s.data_inicio, s.data_fim FROM resultados r "
                          "JOIN utilizadores u ON u.id = r.id_usuario JOIN sessoes_missao s ON "
                          "s.id_sessao = r.id_sessao WHERE r.id_resultado = ?")
                        .Bind(resultId);
    if (!st.Step()) {
        st.Reset();
        return Result<std::string>::Fail("resultado não encontrado: " + std::to_string(resultId));
    }
    int64_t session = st.Int(0);
    std::string out = "resultado " + std::to_string(resultId) + ": sessão " +
                      std::to_string(session) + ", jogador " + st.Text(2) + " (" +
                      std::to_string(st.Int(1)) + "), prémio " + std::to_string(st.Int(3)) + "\n";
    // Copied out while the row is current, because the Reset below ends it.
    int64_t certas = st.Int(4), pontos = st.Int(5), tempoCs = st.Int(6);
    bool counts = st.Int(7) != 0;
    out += "sessão aberta " + st.Text(8) + ", fechada " + st.Text(9) + "\n";
    st.Reset();
    // Built here but appended last on both paths, so the recorded figures stand right under the
    // replayed ones for comparison.
    std::string recorded = "registado: " + std::to_string(certas) + " certas, " +
                           std::to_string(pontos) + " pontos em " +
                           Text::FormatHundredths(tempoCs) + " s" +
                           (counts ? "" : " (fora do ranking)") + "\n";
    auto fair = FairRecords::Load(db, session);
    if (!fair) {
        out += "sem GO: ";
        out += "sem respostas ao vivo (pontos do servidor sem jogo justo, ou missão sem GO)\n";
        return Result<std::string>::Ok(out + recorded);
    }
    // Replays as if a day had passed since GO, not at the present time, so a session left
    // unfinished has time for its stock to run out and the text does not change with the moment it
    // is asked for.
    FairReplay replay = FairPlay::Replay(*fair, fair->goMs + 24LL * 3600 * 1000);
    out += "GO pedido " + After(fair->askedMs, fair->goMs) + ", GO " +
           DateTime::IsoWithOffset(fair->goMs) + "\n";
    // Each angle is measured from the previous UFO, the first from the ship's starting point.
    GeoPoint from = FairPlay::Start();
    int counted = 0;
    for (const FairUfo& u : fair->ufos) {
        char where[96];
        // The factor is 180/π, as Angle gives radians: 0.5 prints as 28.6°.
        std::snprintf(where, sizeof where, "OVNI %d: lat %.6f lon %.6f, %.1f° do anterior, ",
                      u.indice, u.lugar.latitude, u.lugar.longitude,
                      FairPlay::Angle(from, u.lugar) * 57.29577951308232);
        out += where + u.regiao + ", pergunta " + std::to_string(u.question) + "\n";
        out += "    mais cedo " + After(u.earliestMs, fair->goMs) + ", servida " +
               After(u.servedMs, fair->goMs) + ", respondida " + After(u.answeredMs, fair->goMs);
        if (u.answeredMs) {
            out += ", resposta " + Letter(u.answer) + (u.right ? " (certa)" : " (errada)");
            // stockAfter has one entry for each answer the replay counted, in UFO order, and
            // `counted` walks through it. If the stock ran out after 3 answers and a fourth is
            // recorded, the fourth finds counted at 3, is marked as not counting, and the vector
            // is not read past its end.
            if (counted < replay.answers)
                out += ", stock " + std::to_string(replay.stockAfter[size_t(counted++)]);
            else
                out += ", depois do fim (não conta)";
        }
        out += "\n";
        from = u.lugar;
    }
    // The reason for the end is told from the counts: with 10 UFOs, 10 counted answers mean the
    // last answer ended it, and 7 mean the stock ran out. A last answer that also empties the
    // stock is shown as the last answer. The end reads "-" if the replay did not finish.
    out += "replay: " + std::to_string(replay.right) + " certas, " + std::to_string(replay.wrong) +
           " erradas, fim " +
           After(replay.ended ? std::optional<long long>(replay.endMs) : std::nullopt, fair->goMs) +
           (replay.answers == int(fair->ufos.size()) ? " (última resposta)" : " (stock a 0)") +
           ", " + std::to_string(replay.points) + " pontos em " +
           Text::FormatHundredths(replay.timeCs) + " s\n";
    return Result<std::string>::Ok(out + recorded);
}

}  // namespace agente::server
