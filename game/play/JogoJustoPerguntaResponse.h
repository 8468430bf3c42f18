// The answer to a fair mission's question k: the question without its key. A refusal names its
// `erro`: "CEDO" and "ANTES_GO" with `espera_ms` (too early: the ship could not have reached the
// UFO yet), "TERMINADA" with `resultado` when the server closed the session meanwhile.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/JsonMapper.h"
#include "game/play/FinalizarMissaoResponse.h"

namespace agente {

struct JogoJustoPerguntaResponse {
    bool ok = false;
    std::string msg;
    std::string erro;
    int64_t espera_ms = 0;
    int32_t indice = 0;
    int32_t id_pergunta = 0;
    std::string localizacao;
    std::string pergunta;
    std::string hipotese1;
    std::string hipotese2;
    std::string hipotese3;
    std::optional<FinalizarMissaoResponse> resultado;

    static constexpr auto Fields() {
        using R = JogoJustoPerguntaResponse;
        return engine::JsonFields(
            engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
            engine::Field("erro", &R::erro), engine::Field("espera_ms", &R::espera_ms),
            engine::Field("indice", &R::indice), engine::Field("id_pergunta", &R::id_pergunta),
            engine::Field("localizacao", &R::localizacao), engine::Field("pergunta", &R::pergunta),
            engine::Field("hipotese1", &R::hipotese1), engine::Field("hipotese2", &R::hipotese2),
            engine::Field("hipotese3", &R::hipotese3), engine::Field("resultado", &R::resultado));
    }
};

}  // namespace agente
