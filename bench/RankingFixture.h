// The ranking the results benchmarks measure: prize 12's ranking of 100,000 lines as the server
// sends it, ties in runs of three, best first.
#pragma once
#include <string>

#include "game/results/ResultadoPremioResumoApi.h"

namespace bench {

inline constexpr int kRankingLinhas = 100000;

inline agente::ResultadoPremioResumoApi RankingOfPrize12() {
    agente::ResultadoPremioResumoApi r;
    r.ok = true;
    agente::PremioModelDTO p;
    p.id_premio = 12;
    p.nome_premio = "Bicicleta de montanha";
    p.custo_tokens = 8;
    p.data_termino = "2026-12-20 18:00:00";
    r.premio = p;
    r.tipo_resultado = "ranking";
    r.pode_abrir_detalhe_resultado = 1;
    r.ranking.reserve(kRankingLinhas);
    for (int i = 0; i < kRankingLinhas; ++i) {
        agente::ResultadoLinhaApi l;
        l.id_resultado = 500000 + i;
        l.id_usuario = 1000 + i;
        l.nickname = "Agente" + std::to_string(i);
        l.numero_respostas_certas = 8 - (i / 3) / 15000;
        l.numero_pontos_total = 300000 - i / 3;
        l.tempo_total = 12000 + (i / 3) % 9000;
        r.ranking.push_back(std::move(l));
    }
    return r;
}

}  // namespace bench
