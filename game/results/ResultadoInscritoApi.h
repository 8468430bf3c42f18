// One sign-up of a mission that did not run for lack of sign-ups, with the tokens it got back.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct ResultadoInscritoApi {
    int id_resultado = 0;
    int id_usuario = 0;
    std::string nickname;  // blank ones become "Sem nickname" in the client
    std::string jogou;
    int tokens_devolvidos = 0;
    std::string data_inscricao;
    std::string data_resultado;

    static constexpr auto Fields() {
        using I = ResultadoInscritoApi;
        using engine::Field;
        return engine::JsonFields(Field("id_resultado", &I::id_resultado),
                                  Field("id_usuario", &I::id_usuario),
                                  Field("nickname", &I::nickname), Field("jogou", &I::jogou),
                                  Field("tokens_devolvidos", &I::tokens_devolvidos),
                                  Field("data_inscricao", &I::data_inscricao),
                                  Field("data_resultado", &I::data_resultado));
    }
};

}  // namespace agente
