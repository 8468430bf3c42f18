// The app configuration's answer: the public message, the maintenance switch and the token price.
// The token shop reads the same answer under its own name.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct ConfiguracaoAppResponse {
    bool ok = false;
    std::string msg;
    std::string mensagem_publica;
    std::string manutencao;  // "S" in maintenance (after trimming and upper-casing)
    std::string preco_token;
    std::string updated_at;

    static constexpr auto Fields() {
        return engine::JsonFields(
            engine::Field("ok", &ConfiguracaoAppResponse::ok),
            engine::Field("msg", &ConfiguracaoAppResponse::msg),
            engine::Field("mensagem_publica", &ConfiguracaoAppResponse::mensagem_publica),
            engine::Field("manutencao", &ConfiguracaoAppResponse::manutencao),
            engine::Field("preco_token", &ConfiguracaoAppResponse::preco_token),
            engine::Field("updated_at", &ConfiguracaoAppResponse::updated_at));
    }
};

// The shop's record for the same answer.
using ConfiguracaoAppResponseComprarTokens = ConfiguracaoAppResponse;

}  // namespace agente
