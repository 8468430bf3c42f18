// The answer of the result detail. The questions may come inside the result or beside it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/results/ResultadoDetalheDTO.h"

namespace agente {

struct ResultadoDetalheResponse {
    bool ok = false;
    std::string msg;
    std::optional<ResultadoDetalheDTO> resultado;
    std::optional<std::vector<std::optional<PerguntaDetalheDTO>>> perguntas;

    static constexpr auto Fields() {
        using R = ResultadoDetalheResponse;
        return engine::JsonFields(engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
                                  engine::Field("resultado", &R::resultado),
                                  engine::Field("perguntas", &R::perguntas));
    }
};

}  // namespace agente
