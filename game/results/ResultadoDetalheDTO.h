// One result with its questions, as the result detail shows it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/results/PerguntaDetalheDTO.h"

namespace agente {

// Carries one result and its questions from the JSON answer to the detail screen, with zeros and
// empty strings as starting values.
struct ResultadoDetalheDTO {
    int id_resultado = 0;
    int id_usuario = 0;
    int id_premio = 0;
    std::string nickname;
    int numero_respostas_certas = 0;
    int numero_pontos_total = 0;
    int tempo_total_centisegundos = 0;  // used as sent
    std::string data_resultado;
    std::string nome_premio;
    // A null entry in the array stays here as an absent optional, so test each entry before
    // reading it.
    std::vector<std::optional<PerguntaDetalheDTO>> perguntas;

    // Ties each JSON key to its member; a new member also needs a line here to be filled from the
    // answer.
    static constexpr auto Fields() {
        using R = ResultadoDetalheDTO;
        using engine::Field;
        return engine::JsonFields(
            Field("id_resultado", &R::id_resultado), Field("id_usuario", &R::id_usuario),
            Field("id_premio", &R::id_premio), Field("nickname", &R::nickname),
            Field("numero_respostas_certas", &R::numero_respostas_certas),
            Field("numero_pontos_total", &R::numero_pontos_total),
            Field("tempo_total_centisegundos", &R::tempo_total_centisegundos),
            Field("data_resultado", &R::data_resultado), Field("nome_premio", &R::nome_premio),
            Field("perguntas", &R::perguntas));
    }
};

}  // namespace agente
