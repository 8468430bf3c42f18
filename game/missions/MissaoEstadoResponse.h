// The player's state in one mission: signed up, played, balance, and today's free attempts when
// the prize is the free training.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct MissaoEstadoResponse {
    bool ok = false;
    std::string msg;
    int id_usuario = 0;
    int id_premio = 0;
    bool inscrito = false;
    bool ja_jogou = false;
    int numero_tokens = 0;
    bool eh_treino_gratis = false;
    int limite_tentativas_diarias = 0;
    int tentativas_usadas = 0;
    int tentativas_restantes = 0;

    static constexpr auto Fields() {
        using R = MissaoEstadoResponse;
        using engine::Field;
        return engine::JsonFields(
            Field("ok", &R::ok), Field("msg", &R::msg), Field("id_usuario", &R::id_usuario),
            Field("id_premio", &R::id_premio), Field("inscrito", &R::inscrito),
            Field("ja_jogou", &R::ja_jogou), Field("numero_tokens", &R::numero_tokens),
            Field("eh_treino_gratis", &R::eh_treino_gratis),
            Field("limite_tentativas_diarias", &R::limite_tentativas_diarias),
            Field("tentativas_usadas", &R::tentativas_usadas),
            Field("tentativas_restantes", &R::tentativas_restantes));
    }
};

}  // namespace agente
