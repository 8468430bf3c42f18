// The prize record the server sends for every mission of the catalogue: one prize, its sign-up
// figures, pictures and mission window. Filled by the record mapper, JSON keys = field names.
#pragma once
#include <string>

#include "engine/core/LocalDateTime.h"
#include "engine/json/JsonMapper.h"
#include "engine/util/DateParse.h"

namespace agente {

struct PremioModelDTO {
    int id_premio = 0;
    std::string nome_premio;
    std::string descricao;
    int numero_inscricoes = 0;    // fewest sign-ups for the mission to run
    int contador_inscricoes = 0;  // sign-ups so far
    float valor_premio = 0;
    int custo_tokens = 0;  // 0 or less: the free daily training
    int ativo = 0;
    std::string imagem1, imagem2, imagem3, imagem4, imagem5, imagem6;
    std::string data_inicio;   // "yyyy-MM-dd HH:mm:ss", device-local
    std::string data_termino;  // same form
    int tem_resultados = 0;
    int tem_inscricoes = 0;
    int cancelada_sem_inscritos = 0;
    std::string tipo_lista;
    std::string mensagem_lista;
    int pode_abrir_resultados2 = 0;

    // The window's ends; the earliest date-time when the text is empty or unreadable.
    engine::LocalDateTime GetDataInicio() const {
        return engine::ParseLocalDateTimeOrMin(data_inicio);
    }
    engine::LocalDateTime GetDataTermino() const {
        return engine::ParseLocalDateTimeOrMin(data_termino);
    }
    bool EhTreinoGratis() const { return custo_tokens <= 0; }
    // Only the value 1 counts as true in the integer flags.
    bool TemResultados() const { return tem_resultados == 1; }
    bool TemInscricoes() const { return tem_inscricoes == 1; }
    bool CanceladaSemInscritos() const { return cancelada_sem_inscritos == 1; }
    bool PodeAbrirResultados2() const { return pode_abrir_resultados2 == 1; }

    static constexpr auto Fields() {
        using P = PremioModelDTO;
        using engine::Field;
        return engine::JsonFields(
            Field("id_premio", &P::id_premio), Field("nome_premio", &P::nome_premio),
            Field("descricao", &P::descricao), Field("numero_inscricoes", &P::numero_inscricoes),
            Field("contador_inscricoes", &P::contador_inscricoes),
            Field("valor_premio", &P::valor_premio), Field("custo_tokens", &P::custo_tokens),
            Field("ativo", &P::ativo), Field("imagem1", &P::imagem1), Field("imagem2", &P::imagem2),
            Field("imagem3", &P::imagem3), Field("imagem4", &P::imagem4),
            Field("imagem5", &P::imagem5), Field("imagem6", &P::imagem6),
            Field("data_inicio", &P::data_inicio), Field("data_termino", &P::data_termino),
            Field("tem_resultados", &P::tem_resultados),
            Field("tem_inscricoes", &P::tem_inscricoes),
            Field("cancelada_sem_inscritos", &P::cancelada_sem_inscritos),
            Field("tipo_lista", &P::tipo_lista), Field("mensagem_lista", &P::mensagem_lista),
            Field("pode_abrir_resultados2", &P::pode_abrir_resultados2));
    }
};

}  // namespace agente
