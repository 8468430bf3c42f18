// One prize of the player's results list: the prize record and its winners.
#pragma once
#include <optional>
#include <tuple>
#include <vector>

#include "game/missions/PremioModelDTO.h"
#include "game/results/ResultadoLinhaApi.h"

namespace agente {

struct ResultadoPremioListaItem : PremioModelDTO {
    // One winner, or several when tied; a null entry stays absent and is skipped.
    std::vector<std::optional<ResultadoLinhaApi>> vencedores;

    static constexpr auto Fields() {
        return std::tuple_cat(
            PremioModelDTO::Fields(),
            engine::JsonFields(engine::Field("vencedores", &ResultadoPremioListaItem::vencedores)));
    }
};

}  // namespace agente
