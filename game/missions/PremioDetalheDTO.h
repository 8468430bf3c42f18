// One prize in full, as the prize detail endpoint sends it; dates are shown as received.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

// Holds one prize's detail as plain values, where zero or empty text is what a member has until
// something fills it. Fields pairs each JSON key with its member for the record mapper. Imagem
// puts an index over the six separate picture members, so they can be walked in a loop.
struct PremioDetalheDTO {
    int id_premio = 0;
    std::string nome_premio;
    std::string descricao;
    int numero_inscricoes = 0;
    int contador_inscricoes = 0;
    float valor_premio = 0;
    int custo_tokens = 0;
    std::string data_inicio;
    std::string data_termino;
    int ativo = 0;
    std::string imagem1, imagem2, imagem3, imagem4, imagem5, imagem6;

    // The six picture paths, imagem1 first.
    const std::string& Imagem(int i) const {
        // `i` must be 0 to 5: 0 gives imagem1 and 5 gives imagem6. The array holds addresses, not
        // copies, so the returned reference lives as long as this record.
        const std::string* all[] = {&imagem1, &imagem2, &imagem3, &imagem4, &imagem5, &imagem6};
        return *all[i];
    }

    // A new member needs an entry here too, since this list is what ties a key to it.
    static constexpr auto Fields() {
        using P = PremioDetalheDTO;
        using engine::Field;
        return engine::JsonFields(
            Field("id_premio", &P::id_premio), Field("nome_premio", &P::nome_premio),
            Field("descricao", &P::descricao), Field("numero_inscricoes", &P::numero_inscricoes),
            Field("contador_inscricoes", &P::contador_inscricoes),
            Field("valor_premio", &P::valor_premio), Field("custo_tokens", &P::custo_tokens),
            Field("data_inicio", &P::data_inicio), Field("data_termino", &P::data_termino),
            Field("ativo", &P::ativo), Field("imagem1", &P::imagem1), Field("imagem2", &P::imagem2),
            Field("imagem3", &P::imagem3), Field("imagem4", &P::imagem4),
            Field("imagem5", &P::imagem5), Field("imagem6", &P::imagem6));
    }
};

}  // namespace agente
