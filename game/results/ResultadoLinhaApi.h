// One line of a ranking, or one winner of a prize, as the results endpoints send it. The time the
// screens use (`tempo_total_centisegundos`) is copied from `tempo_total` by the results client.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct ResultadoLinhaApi {
    int id_resultado = 0;
    int id_usuario = 0;
    std::string nickname;
    int numero_respostas_certas = 0;
    int numero_pontos_total = 0;
    int tempo_total = 0;                // hundredths of a second
    int tempo_total_centisegundos = 0;  // the same, once normalised
    std::string data_resultado;
    std::string data_reivindicacao;  // blank: not claimed

    static constexpr auto Fields() {
        using L = ResultadoLinhaApi;
        using engine::Field;
        return engine::JsonFields(Field("id_resultado", &L::id_resultado),
                                  Field("id_usuario", &L::id_usuario),
                                  Field("nickname", &L::nickname),
                                  Field("numero_respostas_certas", &L::numero_respostas_certas),
                                  Field("numero_pontos_total", &L::numero_pontos_total),
                                  Field("tempo_total", &L::tempo_total),
                                  Field("tempo_total_centisegundos", &L::tempo_total_centisegundos),
                                  Field("data_resultado", &L::data_resultado),
                                  Field("data_reivindicacao", &L::data_reivindicacao));
    }
};

}  // namespace agente
