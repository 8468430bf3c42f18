// The finish call's answer (everything but the envelope is carried, not used).
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

// Holds the server's answer to a finished mission, with each field starting as false, zero or
// empty text. Fields() pairs every member with the JSON name it is read from, so a member added
// here needs its own entry there before the mapper can fill it.
struct FinalizarMissaoResponse {
    bool ok = false;
    std::string msg;
    int id_resultado = 0;
    int id_sessao = 0;
    int numero_respostas_certas = 0;
    int numero_pontos_total = 0;
    int tempo_total = 0;
    int tentativa_numero = 0;

    static constexpr auto Fields() {
        using R = FinalizarMissaoResponse;
        return engine::JsonFields(
            engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
            engine::Field("id_resultado", &R::id_resultado),
            engine::Field("id_sessao", &R::id_sessao),
            engine::Field("numero_respostas_certas", &R::numero_respostas_certas),
            engine::Field("numero_pontos_total", &R::numero_pontos_total),
            engine::Field("tempo_total", &R::tempo_total),
            engine::Field("tentativa_numero", &R::tentativa_numero));
    }
};

}  // namespace agente
