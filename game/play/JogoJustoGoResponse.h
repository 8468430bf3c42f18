// The answer to a fair mission's GO: the instant it falls on the server's clock (GO = the
// request's arrival + the countdown) and the server's now, both in milliseconds since the epoch,
// and the first UFO. A refusal names its `erro` ("TERMINADA" with `resultado` when the session
// already has one; "PERGUNTAS" for an empty bank).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/JsonMapper.h"
#include "game/play/FinalizarMissaoResponse.h"
#include "game/play/JogoJustoUfo.h"

namespace agente {

struct JogoJustoGoResponse {
    bool ok = false;
    std::string msg;
    std::string erro;
    int64_t go_ms = 0;
    int64_t agora_ms = 0;
    int32_t total_perguntas = 0;
    std::optional<JogoJustoUfo> ufo;
    std::optional<FinalizarMissaoResponse> resultado;

    static constexpr auto Fields() {
        using R = JogoJustoGoResponse;
        return engine::JsonFields(
            engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
            engine::Field("erro", &R::erro), engine::Field("go_ms", &R::go_ms),
            engine::Field("agora_ms", &R::agora_ms),
            engine::Field("total_perguntas", &R::total_perguntas), engine::Field("ufo", &R::ufo),
            engine::Field("resultado", &R::resultado));
    }
};

}  // namespace agente
