// The cancel call's answer (everything but the envelope is carried, not used).
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct CancelarMissaoResponse {
    bool ok = false;
    std::string msg;
    int id_sessao = 0;
    int id_premio = 0;
    bool missao_paga = false;
    std::string erro;

    static constexpr auto Fields() {
        using R = CancelarMissaoResponse;
        return engine::JsonFields(
            engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
            engine::Field("id_sessao", &R::id_sessao), engine::Field("id_premio", &R::id_premio),
            engine::Field("missao_paga", &R::missao_paga), engine::Field("erro", &R::erro));
    }
};

}  // namespace agente
