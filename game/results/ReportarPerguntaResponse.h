// The answer of a question report: whether this player had reported it already. It reaches the
// caller on a refusal too.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct ReportarPerguntaResponse {
    bool ok = false;
    std::string msg;
    int id_resultado = 0;
    int id_pergunta = 0;
    std::string motivo;
    int ja_reportada = 0;

    static constexpr auto Fields() {
        using R = ReportarPerguntaResponse;
        using engine::Field;
        return engine::JsonFields(
            Field("ok", &R::ok), Field("msg", &R::msg), Field("id_resultado", &R::id_resultado),
            Field("id_pergunta", &R::id_pergunta), Field("motivo", &R::motivo),
            Field("ja_reportada", &R::ja_reportada));
    }
};

}  // namespace agente
