// The sign-up endpoint's answer: the envelope and the player's balance after paying the cost.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct InscreverMissaoResponse {
    bool ok = false;
    std::string msg;  // "SEM_TOKENS" when the balance is short of the cost
    int id_usuario = 0;
    int id_premio = 0;
    int numero_tokens = 0;

    static constexpr auto Fields() {
        using R = InscreverMissaoResponse;
        using engine::Field;
        return engine::JsonFields(
            Field("ok", &R::ok), Field("msg", &R::msg), Field("id_usuario", &R::id_usuario),
            Field("id_premio", &R::id_premio), Field("numero_tokens", &R::numero_tokens));
    }
};

}  // namespace agente
