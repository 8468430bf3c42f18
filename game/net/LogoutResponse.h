// The logout endpoint's answer (the ids are carried, not used).
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct LogoutResponse {
    bool ok = false;
    std::string msg;
    int id_sessao = 0;
    int id_usuario = 0;

    static constexpr auto Fields() {
        using R = LogoutResponse;
        return engine::JsonFields(engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
                                  engine::Field("id_sessao", &R::id_sessao),
                                  engine::Field("id_usuario", &R::id_usuario));
    }
};

}  // namespace agente
