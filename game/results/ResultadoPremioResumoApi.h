// The answer of one prize's ranking: the prize, the kind of result, the winners, every result
// best first (in the server's order: the client does not sort) and, for a mission that did not
// run, its sign-ups.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/missions/PremioModelDTO.h"
#include "game/results/ResultadoInscritoApi.h"
#include "game/results/ResultadoLinhaApi.h"

namespace agente {

// Holds the answer for one prize's ranking and sorts it into kinds by comparing tipo_resultado
// with fixed strings. Both tests are false for any other value, an empty one included, so a caller
// can treat that case as an ordinary ranking.
struct ResultadoPremioResumoApi {
    // Compared exactly, case included, so these must match the text the server sends.
    static constexpr const char* kInscricoesInsuficientes = "inscricoes_insuficientes";
    static constexpr const char* kSemResultados = "sem_resultados";
    static constexpr const char* kSemResultadosTreino = "sem_resultados_treino";

    bool ok = false;
    std::string msg;
    std::optional<PremioModelDTO> premio;
    std::string tipo_resultado;
    std::string mensagem;
    int cancelada_sem_inscritos = 0;
    int tem_resultados = 0;
    int tem_inscritos = 0;
    int pode_abrir_detalhe_resultado = 0;
    float valor_por_vencedor = 0;
    // Entries in the three lists may be absent; test each one before use.
    std::vector<std::optional<ResultadoLinhaApi>> vencedores;
    std::vector<std::optional<ResultadoLinhaApi>> ranking;
    std::vector<std::optional<ResultadoInscritoApi>> inscritos;

    bool InscricoesInsuficientes() const { return tipo_resultado == kInscricoesInsuficientes; }
    bool SemResultados() const {
        // Two values count as no results: "sem_resultados" and "sem_resultados_treino" both give
        // true, while "inscricoes_insuficientes" gives false here and true above.
        return tipo_resultado == kSemResultados || tipo_resultado == kSemResultadosTreino;
    }

    static constexpr auto Fields() {
        using R = ResultadoPremioResumoApi;
        using engine::Field;
        // The keys must match the JSON names; the two tests rely on tipo_resultado being filled
        // through this list.
        return engine::JsonFields(
            Field("ok", &R::ok), Field("msg", &R::msg), Field("premio", &R::premio),
            Field("tipo_resultado", &R::tipo_resultado), Field("mensagem", &R::mensagem),
            Field("cancelada_sem_inscritos", &R::cancelada_sem_inscritos),
            Field("tem_resultados", &R::tem_resultados), Field("tem_inscritos", &R::tem_inscritos),
            Field("pode_abrir_detalhe_resultado", &R::pode_abrir_detalhe_resultado),
            Field("valor_por_vencedor", &R::valor_por_vencedor),
            Field("vencedores", &R::vencedores), Field("ranking", &R::ranking),
            Field("inscritos", &R::inscritos));
    }
};

}  // namespace agente
