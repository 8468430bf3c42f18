// The prize detail endpoint's answer: the envelope and the prize.
#pragma once
#include <optional>
#include <string>

#include "engine/json/JsonMapper.h"
#include "game/missions/PremioDetalheDTO.h"

namespace agente {

struct PremioDetalheResponse {
    bool ok = false;
    std::string msg;
    std::optional<PremioDetalheDTO> premio;

    static constexpr auto Fields() {
        using R = PremioDetalheResponse;
        using engine::Field;
        return engine::JsonFields(Field("ok", &R::ok), Field("msg", &R::msg),
                                  Field("premio", &R::premio));
    }
};

}  // namespace agente
