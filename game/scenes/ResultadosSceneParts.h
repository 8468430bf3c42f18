// Pieces the results scenes share: the paging bar under a list, and a scrolling list of a fixed
// height in a screen's column.
#pragma once
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollView.h"
#include "game/results/ResultadoBotaoEstilo.h"
#include "game/results/ResultadosPaginacao.h"

namespace agente {

class ResultadosSceneParts {
public:
    ResultadosSceneParts() = delete;

    // A row of the column with « < [page] > » centred in it; the handles go to `paginacao`.
    static void AddPaginacao(engine::GameObject* column, ResultadosPaginacao& paginacao);
    // A vertical scroll view at least `height` tall that takes the room the column leaves, whose
    // content stacks its children `spacing` apart.
    static engine::ScrollView* AddLista(engine::GameObject* column, std::string name, float height,
                                        float spacing);
    // A results action button in the accent (dark text), green with white text once claimed; its
    // fill is not dimmed while it cannot be pressed, so "Reivindicado" reads as done.
    static ResultadoBotaoEstilo EstiloAcao(engine::Button* botao);
    // The claim's dialogue (ReivindicacaoDialogo), hidden, over `root`.
    static void AddDialogoReivindicacao(engine::GameObject* root);
};

}  // namespace agente
