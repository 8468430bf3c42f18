// The answer of the results list: the prizes with results for one player, in display order.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/results/ResultadoPremioListaItem.h"

namespace agente {

struct ResultadoPremiosListaResponse {
    bool ok = false;
    std::string msg;
    std::vector<std::optional<ResultadoPremioListaItem>> premios;

    static constexpr auto Fields() {
        using R = ResultadoPremiosListaResponse;
        return engine::JsonFields(engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
                                  engine::Field("premios", &R::premios));
    }
};

}  // namespace agente
