// One question of a result's detail: the question, its three hypotheses, the answer given and
// the right one, as the server writes them.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct PerguntaDetalheDTO {
    int indice = 0;
    int id_pergunta = 0;
    std::string pergunta;
    std::string hipotese1, hipotese2, hipotese3;
    std::string resposta_certa;
    std::string resposta_dada;

    static constexpr auto Fields() {
        using P = PerguntaDetalheDTO;
        using engine::Field;
        return engine::JsonFields(
            Field("indice", &P::indice), Field("id_pergunta", &P::id_pergunta),
            Field("pergunta", &P::pergunta), Field("hipotese1", &P::hipotese1),
            Field("hipotese2", &P::hipotese2), Field("hipotese3", &P::hipotese3),
            Field("resposta_certa", &P::resposta_certa), Field("resposta_dada", &P::resposta_dada));
    }
};

}  // namespace agente
