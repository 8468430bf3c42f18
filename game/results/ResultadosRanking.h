// The arithmetic of a ranking on screen: dense ranks, pages, the page that holds the player's
// first line, and the scroll position that brings the player's row into view. Pure functions, so
// a ranking of any size is numbered and paged without a scene.
#pragma once
#include <optional>
#include <vector>

#include "game/results/ResultadoLinhaApi.h"

namespace agente {

class ResultadosRanking {
public:
    ResultadosRanking() = delete;

    // One rank per line, in order (0 for a missing entry): the first line is 1 and the rank
    // grows by one at every line whose (right answers, points, time) differs from the previous
    // present line's, so ties share a rank and the next line gets the next number (1, 1, 2).
    static std::vector<int> RanksDensos(
        const std::vector<std::optional<ResultadoLinhaApi>>& ranking);
    // Pages for `itens` items at `porPagina` a page (0 items: 0 pages).
    static int TotalPaginas(int itens, int porPagina);
    // The page (from 0) of the first line of `meuUserId`, clamped to the last page; 0 when the
    // player is 0 or less or has no line.
    static int PaginaDoJogador(const std::vector<std::optional<ResultadoLinhaApi>>& ranking,
                               int meuUserId, int porPagina);
    // The vertical scroll position (1 top, 0 bottom) for content `alturaConteudo` high in a view
    // `alturaVisivel` high, with the player's row `indiceNaPagina` on the page and its top at
    // `posicaoLinha` from the content's top (a negative or positive distance, taken absolute).
    static float PosicaoScroll(float alturaConteudo, float alturaVisivel, int indiceNaPagina,
                               float posicaoLinha, float alturaLinha);
};

}  // namespace agente
