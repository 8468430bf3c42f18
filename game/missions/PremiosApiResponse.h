// The catalogue answer of the prize list endpoint: the envelope and the prizes in the order the
// list shows them. A null entry of `premios` stays absent here; the catalogue client skips it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapper.h"
#include "game/missions/PremioModelDTO.h"

namespace agente {

struct PremiosApiResponse {
    bool ok = false;
    std::string msg;
    std::vector<std::optional<PremioModelDTO>> premios;

    static constexpr auto Fields() {
        using R = PremiosApiResponse;
        return engine::JsonFields(engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
                                  engine::Field("premios", &R::premios));
    }
};

}  // namespace agente
