// Dense ranks, pages and the scroll to the player's row.
#include "game/results/ResultadosRanking.h"

#include <algorithm>
#include <cmath>

namespace agente {

// Works out the numbers behind a ranking: shared ranks, page counts, the player's page and a
// scroll position. Nothing is stored and no input is changed. Absent lines keep their index
// throughout, so ranks and pages line up with the same vector when it is drawn.
std::vector<int> ResultadosRanking::RanksDensos(
    const std::vector<std::optional<ResultadoLinhaApi>>& ranking) {
    std::vector<int> ranks(ranking.size(), 0);
    int rank = 0;
    const ResultadoLinhaApi* anterior = nullptr;
    for (size_t i = 0; i < ranking.size(); ++i) {
        if (!ranking[i]) continue;
        const ResultadoLinhaApi& l = *ranking[i];
        // Only neighbouring present lines are compared, so equal results share a rank only if the
        // input already places them together.
        if (!anterior || l.numero_respostas_certas != anterior->numero_respostas_certas ||
            l.numero_pontos_total != anterior->numero_pontos_total ||
            l.tempo_total_centisegundos != anterior->tempo_total_centisegundos)
            ++rank;
        ranks[i] = rank;
        anterior = &l;
    }
    return ranks;
}

int ResultadosRanking::TotalPaginas(int itens, int porPagina) {
    if (itens <= 0 || porPagina <= 0) return 0;
    // Rounds up: 71 items at 35 a page give (71 + 34) / 35 = 3 pages.
    return (itens + porPagina - 1) / porPagina;
}

int ResultadosRanking::PaginaDoJogador(const std::vector<std::optional<ResultadoLinhaApi>>& ranking,
                                       int meuUserId, int porPagina) {
    int paginas = TotalPaginas(int(ranking.size()), porPagina);
    if (meuUserId <= 0 || paginas == 0) return 0;
    for (size_t i = 0; i < ranking.size(); ++i)
        if (ranking[i] && ranking[i]->id_usuario == meuUserId)
            return std::min(int(i) / porPagina, paginas - 1);
    return 0;
}

float ResultadosRanking::PosicaoScroll(float alturaConteudo, float alturaVisivel,
                                       int indiceNaPagina, float posicaoLinha, float alturaLinha) {
    if (alturaConteudo <= alturaVisivel || indiceNaPagina <= 2) return 1.0f;
    float alvo = std::max(0.0f, std::fabs(posicaoLinha) - 1.5f * alturaLinha);
    // The target leaves one and a half rows above the player's line. With content 2000, view 800,
    // row top 700 and row height 40, alvo is 640 and the result is 1 - 640/1200, about 0.47.
    return 1.0f - std::min(1.0f, alvo / (alturaConteudo - alturaVisivel));
}

}  // namespace agente
