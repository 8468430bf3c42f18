// The profile request's answer: the envelope and the profile.
#pragma once
#include <optional>
#include <string>

#include "engine/json/JsonMapper.h"
#include "game/menu/PerfilDTO.h"

namespace agente {

struct PerfilResponse {
    bool ok = false;
    std::string msg;
    std::optional<PerfilDTO> perfil;

    static constexpr auto Fields() {
        return engine::JsonFields(engine::Field("ok", &PerfilResponse::ok),
                                  engine::Field("msg", &PerfilResponse::msg),
                                  engine::Field("perfil", &PerfilResponse::perfil));
    }
};

}  // namespace agente
