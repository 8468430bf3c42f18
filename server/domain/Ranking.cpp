// Rankings of a prize.
#include "server/domain/Ranking.h"

namespace agente::server {

// Builds a prize's ranking, picks out the lines that share first place and turns a line into JSON.
// Lines numbers each player's counting results from best to worst in the inner query, keeps number
// 1, and sorts the players by the same keys outside, so the two ORDER BY lists must stay alike.
// The result id settles full ties, which keeps the order repeatable. Winners relies on that order
// and must be given the list as Lines returns it.
std::vector<RankingLine> Ranking::Lines(Connection& db, int64_t prizeId) {
    Statement& st = db.Prepare(
                          "SELECT r.id_resultado, r.id_usuario, u.nickname, "
                          "r.numero_respostas_certas, r.numero_pontos_total, r.tempo_total_cs, "
                          "r.data_resultado, COALESCE(r.data_reivindicacao, '') FROM ("
                          "  SELECT *, ROW_NUMBER() OVER (PARTITION BY id_usuario ORDER BY "
                          "  numero_respostas_certas DESC, numero_pontos_total DESC, "
                          "  tempo_total_cs ASC, id_resultado ASC) AS ordem "
                          "  FROM resultados WHERE id_premio = ? AND conta_ranking = 1) r "
                          "JOIN utilizadores u ON u.id = r.id_usuario WHERE r.ordem = 1 "
                          "ORDER BY r.numero_respostas_certas DESC, r.numero_pontos_total DESC, "
                          "r.tempo_total_cs ASC, r.id_resultado ASC")
                        .Bind(prizeId);
    std::vector<RankingLine> out;
    while (st.Step())
        out.push_back({st.Int(0), st.Int(1), st.Text(2), st.Int(3), st.Int(4), st.Int(5),
                       st.Text(6), st.Text(7)});
    st.Reset();
    return out;
}

std::vector<RankingLine> Ranking::Winners(const std::vector<RankingLine>& lines) {
    std::vector<RankingLine> out;
    for (const RankingLine& l : lines) {
        const RankingLine& first = lines.front();
        // The result id plays no part here, so equal scores share the win. Lines of 9/80/4000,
        // 9/80/4000 and 9/75/3900 give two winners; the third stops the loop on points despite its
        // shorter time.
        if (l.certas != first.certas || l.pontos != first.pontos || l.tempoCs != first.tempoCs)
            break;
        out.push_back(l);
    }
    return out;
}

Json Ranking::LineJson(const RankingLine& l) {
    Json j;
    j["id_resultado"] = l.idResultado;
    j["id_usuario"] = l.idUsuario;
    j["nickname"] = l.nickname;
    j["numero_respostas_certas"] = l.certas;
    j["numero_pontos_total"] = l.pontos;
    j["tempo_total"] = l.tempoCs;
    // Both time keys carry the same value in centiseconds.
    j["tempo_total_centisegundos"] = l.tempoCs;
    j["data_resultado"] = l.dataResultado;
    j["data_reivindicacao"] = l.dataReivindicacao;
    return j;
}

}  // namespace agente::server
