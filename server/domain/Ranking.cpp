// Rankings of a prize.
#include "server/domain/Ranking.h"

#include <string>
#include <unordered_map>

namespace agente::server {

namespace {

// The lines come from the kept table alone, in the order of its index; claims (only a winner
// claims, so they are few) are read apart, or joined for the winners.
constexpr const char* kLineColumns =
    "SELECT m.id_resultado, m.id_usuario, m.nickname, m.numero_respostas_certas, "
    "m.numero_pontos_total, m.tempo_total_cs, m.data_resultado, ";

constexpr const char* kOrder =
    " ORDER BY m.numero_respostas_certas DESC, m.numero_pontos_total DESC, m.tempo_total_cs ASC, "
    "m.id_resultado ASC";

RankingLine LineOf(Statement& st) {
    return {st.Int(0), st.Int(1), st.Text(2), st.Int(3),
            st.Int(4), st.Int(5), st.Text(6), st.Text(7)};
}

std::unordered_map<int64_t, std::string> Claims(Connection& db, int64_t prizeId) {
    Statement& st = db.Prepare(
                          "SELECT id_resultado, data_reivindicacao FROM resultados WHERE "
                          "id_premio = ? AND data_reivindicacao IS NOT NULL")
                        .Bind(prizeId);
    std::unordered_map<int64_t, std::string> out;
    while (st.Step()) out[st.Int(0)] = st.Text(1);
    st.Reset();
    return out;
}

}  // namespace

const std::string& Ranking::StampColumns() {
    // The recent lines are read as the newest kJanelaRecentes of the index, then cut to the
    // window: ids are unique, so those hold every id within it. Written as a bare range over the
    // window, PostgreSQL cannot tell how much of the prize the bound leaves (it is computed at
    // run time) and scans the whole table for it; the limit is in the text so that its plan,
    // made once, is the one for that size.
    // The newest id is joined to them rather than asked beside the comparison, where SQLite
    // asked it again for each of the lines.
    static const std::string newest =
        "(SELECT COALESCE(MAX(id_resultado), 0) AS mx FROM melhores_resultados WHERE id_premio = "
        "p.id_premio)";
    static const std::string columns =
        newest + ", (SELECT COUNT(*) FROM (SELECT id_resultado FROM melhores_resultados WHERE " +
        "id_premio = p.id_premio ORDER BY id_resultado DESC LIMIT " +
        std::to_string(kJanelaRecentes) + ") t, " + newest + " m WHERE t.id_resultado > m.mx - " +
        std::to_string(kJanelaRecentes) +
        "), (SELECT COUNT(*) FROM resultados WHERE id_premio = p.id_premio AND "
        "data_reivindicacao IS NOT NULL), (SELECT versao FROM versao_nicknames)";
    return columns;
}

RankingStamp Ranking::ReadStamp(const Statement& st, int first) {
    return {st.Int(first), st.Int(first + 1), st.Int(first + 2), st.Int(first + 3)};
}

RankingStamp Ranking::Stamp(Connection& db, int64_t prizeId) {
    static const std::string sql =
        "SELECT " + StampColumns() + " FROM premios p WHERE p.id_premio = ?";
    Statement& st = db.Prepare(sql).Bind(prizeId);
    RankingStamp s;
    if (st.Step()) s = ReadStamp(st, 0);
    st.Reset();
    return s;
}

void Ranking::ForEachLine(Connection& db, int64_t prizeId,
                          const std::function<void(const RankingLine&)>& each) {
    auto claims = Claims(db, prizeId);
    Statement& st = db.Prepare(std::string(kLineColumns) +
                               "'' FROM melhores_resultados m WHERE m.id_premio = ?" + kOrder)
                        .Bind(prizeId);
    while (st.Step()) {
        RankingLine l = LineOf(st);
        if (auto it = claims.find(l.idResultado); it != claims.end())
            l.dataReivindicacao = it->second;
        each(l);
    }
    st.Reset();
}

std::vector<RankingLine> Ranking::Winners(Connection& db, int64_t prizeId) {
    // The first line of the index, then every line with its three figures.
    Statement& st = db.Prepare(std::string(kLineColumns) +
                               "COALESCE(r.data_reivindicacao, '') FROM melhores_resultados m "
                               "JOIN resultados r ON r.id_resultado = m.id_resultado JOIN (SELECT "
                               "numero_respostas_certas AS c, numero_pontos_total AS "
                               "p, tempo_total_cs AS t FROM melhores_resultados WHERE id_premio = "
                               "?1 ORDER BY numero_respostas_certas DESC, numero_pontos_total "
                               "DESC, tempo_total_cs ASC, id_resultado ASC LIMIT 1) f ON "
                               "m.numero_respostas_certas = f.c AND m.numero_pontos_total = f.p "
                               "AND m.tempo_total_cs = f.t WHERE m.id_premio = ?1" +
                               kOrder)
                        .Bind(prizeId);
    std::vector<RankingLine> out;
    while (st.Step()) out.push_back(LineOf(st));
    st.Reset();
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
