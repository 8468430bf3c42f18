// The answer to a fair mission's answer k, as the server counted it at its first arrival: right
// or wrong, the right answer ("1" to "3"), the right answers so far and the stock at its arrival;
// then the next UFO, or, when it ended the mission, the server's result. A refusal names its
// `erro` ("TERMINADA" with `resultado`, "JA_RESPONDIDA", "NAO_SERVIDA", …).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/JsonMapper.h"
#include "game/play/FinalizarMissaoResponse.h"
#include "game/play/JogoJustoUfo.h"

namespace agente {

struct JogoJustoRespostaResponse {
    bool ok = false;
    std::string msg;
    std::string erro;
    int32_t indice = 0;
    bool certa = false;
    std::string resposta_certa;
    int32_t numero_respostas_certas = 0;
    int64_t pontos = 0;
    bool terminada = false;
    std::optional<JogoJustoUfo> ufo;
    std::optional<FinalizarMissaoResponse> resultado;

    static constexpr auto Fields() {
        using R = JogoJustoRespostaResponse;
        return engine::JsonFields(
            engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
            engine::Field("erro", &R::erro), engine::Field("indice", &R::indice),
            engine::Field("certa", &R::certa), engine::Field("resposta_certa", &R::resposta_certa),
            engine::Field("numero_respostas_certas", &R::numero_respostas_certas),
            engine::Field("pontos", &R::pontos), engine::Field("terminada", &R::terminada),
            engine::Field("ufo", &R::ufo), engine::Field("resultado", &R::resultado));
    }
};

}  // namespace agente
