// Rankings of a prize: one line per player (the best of a training player's attempts), best
// first by right answers, then points, then the shorter time. Only results that count (recorded
// before the prize's end) take part. The winners are the lines that share the first place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "server/core/Json.h"
#include "server/storage/Connection.h"

namespace agente::server {

struct RankingLine {
    int64_t idResultado = 0;
    int64_t idUsuario = 0;
    std::string nickname;
    int64_t certas = 0;
    int64_t pontos = 0;
    int64_t tempoCs = 0;
    std::string dataResultado;
    std::string dataReivindicacao;
};

class Ranking {
public:
    static std::vector<RankingLine> Lines(Connection& db, int64_t prizeId);
    static std::vector<RankingLine> Winners(const std::vector<RankingLine>& lines);
    static Json LineJson(const RankingLine& line);
};

}  // namespace agente::server
