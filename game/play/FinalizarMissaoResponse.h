// The finish call's answer (the totals are carried, not used). `erro` names a final refusal:
// "SESSAO_JOGO", "SESSAO_CANCELADA" or "RESULTADO_INVALIDO"; a server that sends none leaves it
// empty.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct FinalizarMissaoResponse {
    bool ok = false;
    std::string msg;
    int id_resultado = 0;
    int id_sessao = 0;
    int numero_respostas_certas = 0;
    int numero_pontos_total = 0;
    int tempo_total = 0;
    int tentativa_numero = 0;
    std::string erro;

    static constexpr auto Fields() {
        using R = FinalizarMissaoResponse;
        return engine::JsonFields(
            engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
            engine::Field("id_resultado", &R::id_resultado),
            engine::Field("id_sessao", &R::id_sessao),
            engine::Field("numero_respostas_certas", &R::numero_respostas_certas),
            engine::Field("numero_pontos_total", &R::numero_pontos_total),
            engine::Field("tempo_total", &R::tempo_total),
            engine::Field("tentativa_numero", &R::tentativa_numero),
            engine::Field("erro", &R::erro));
    }
};

}  // namespace agente
