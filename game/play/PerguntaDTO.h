// One question of the bank: its region, text, three answers and the right one ("1", "2", "3").
#pragma once
#include <cstdint>
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct PerguntaDTO {
    int32_t id_pergunta = 0;
    // The bank sends a region name; the bootstrap replaces it by the region key.
    std::string localizacao;
    std::string pergunta;
    std::string hipotese1;
    std::string hipotese2;
    std::string hipotese3;
    std::string resposta_certa;

    static constexpr auto Fields() {
        using R = PerguntaDTO;
        return engine::JsonFields(
            engine::Field("id_pergunta", &R::id_pergunta),
            engine::Field("localizacao", &R::localizacao), engine::Field("pergunta", &R::pergunta),
            engine::Field("hipotese1", &R::hipotese1), engine::Field("hipotese2", &R::hipotese2),
            engine::Field("hipotese3", &R::hipotese3),
            engine::Field("resposta_certa", &R::resposta_certa));
    }
};

}  // namespace agente
