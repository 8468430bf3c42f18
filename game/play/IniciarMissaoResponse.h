// The start call's answer: the new session's token and ids (the rest is carried, not used).
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

// Holds one decoded answer: the JSON mapper reaches the members through the key and member pairs
// that Fields() returns. Until something is written, the flags are false, the ids 0 and the texts
// empty.
struct IniciarMissaoResponse {
    bool ok = false;
    std::string msg;
    int id_sessao = 0;
    std::string token_sessao;
    int id_premio = 0;
    int id_usuario = 0;
    bool reutilizada = false;
    bool sessao_antiga_cancelada = false;
    std::string data_inicio_servidor;

    // A new member needs its own pair here, or the mapper has no link to it. The quoted keys are
    // the names in the JSON, so a member can be renamed without touching them.
    static constexpr auto Fields() {
        using R = IniciarMissaoResponse;
        return engine::JsonFields(
            engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
            engine::Field("id_sessao", &R::id_sessao),
            engine::Field("token_sessao", &R::token_sessao),
            engine::Field("id_premio", &R::id_premio), engine::Field("id_usuario", &R::id_usuario),
            engine::Field("reutilizada", &R::reutilizada),
            engine::Field("sessao_antiga_cancelada", &R::sessao_antiga_cancelada),
            engine::Field("data_inicio_servidor", &R::data_inicio_servidor));
    }
};

}  // namespace agente
