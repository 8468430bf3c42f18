// The answer of a prize claim. It reaches the caller on a refusal too.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct ReivindicarPremioResponse {
    bool ok = false;
    std::string msg;
    int id_resultado = 0;
    int id_premio = 0;
    std::string data_reivindicacao;  // may be blank
    int email_admin_ok = 0;
    int email_premiado_ok = 0;

    static constexpr auto Fields() {
        using R = ReivindicarPremioResponse;
        using engine::Field;
        return engine::JsonFields(
            Field("ok", &R::ok), Field("msg", &R::msg), Field("id_resultado", &R::id_resultado),
            Field("id_premio", &R::id_premio), Field("data_reivindicacao", &R::data_reivindicacao),
            Field("email_admin_ok", &R::email_admin_ok),
            Field("email_premiado_ok", &R::email_premiado_ok));
    }
};

}  // namespace agente
