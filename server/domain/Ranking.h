// Rankings of a prize: one line per player (the best of a training player's attempts), best
// first by right answers, then points, then the shorter time. Only results that count (recorded
// before the prize's end) take part. The winners are the lines that share the first place.
// The database keeps each player's best line (`melhores_resultados`), so a ranking is read in
// the order of one index and the winners are its first lines.
#pragma once
#include <cstdint>
#include <functional>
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

// What a prize's ranking looks like from outside, read in one cheap statement: the newest
// best line, how many best lines are among the newest ids (so a line whose transaction
// committed after a newer one still changes the stamp), how many results were claimed and
// the version of the players' nicknames.
struct RankingStamp {
    int64_t maxId = 0;
    int64_t recentes = 0;
    int64_t reivindicados = 0;
    int64_t nicknames = 0;
    bool operator==(const RankingStamp&) const = default;
};

class Ranking {
public:
    // Ids this far below the newest one still count as "recent" in the stamp: wider than the
    // results that can be in flight at once, which is what lets a line that commits late be seen.
    static constexpr int64_t kJanelaRecentes = 1024;

    static RankingStamp Stamp(Connection& db, int64_t prizeId);
    // The stamp as columns of a statement that reads a prize (`premios p`) beside other things,
    // kStampColumnCount of them; ReadStamp reads them from column `first` of its current row.
    static const std::string& StampColumns();
    static constexpr int kStampColumnCount = 4;
    static RankingStamp ReadStamp(const Statement& st, int first);
    // Every line in ranking order, one at a time, without holding the ranking.
    static void ForEachLine(Connection& db, int64_t prizeId,
                            const std::function<void(const RankingLine&)>& each);
    // The lines sharing the first place (none when the prize has no counting result).
    static std::vector<RankingLine> Winners(Connection& db, int64_t prizeId);
    static Json LineJson(const RankingLine& line);
};

}  // namespace agente::server
