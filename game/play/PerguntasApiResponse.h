// The question bank's answer; a null entry of the list is an absent question.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapper.h"
#include "game/play/PerguntaDTO.h"

namespace agente {

struct PerguntasApiResponse {
    bool ok = false;
    std::string msg;
    std::vector<std::optional<PerguntaDTO>> perguntas;

    static constexpr auto Fields() {
        using R = PerguntasApiResponse;
        return engine::JsonFields(engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
                                  engine::Field("perguntas", &R::perguntas));
    }
};

}  // namespace agente
