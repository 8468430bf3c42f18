// The answer of one page of a prize's ranking (the server announces "ranking_pagina"): what the
// whole-ranking answer says about the prize, and instead of every line, `limite` lines from the
// line numbered `desde_posicao` (from 1) out of `total`, each with its dense rank. `versao` names
// the ranking the page was cut from; asking the next page with it keeps the pages still.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/missions/PremioModelDTO.h"
#include "game/results/ResultadoInscritoApi.h"
#include "game/results/ResultadoLinhaApi.h"

namespace agente {

struct ResultadoRankingLinhaApi {
    int posicao = 0;
    int id_resultado = 0;
    int id_usuario = 0;
    std::string nickname;
    int pontos = 0;
    int tempo = 0;  // hundredths of a second
    int certas = 0;

    static constexpr auto Fields() {
        using L = ResultadoRankingLinhaApi;
        using engine::Field;
        return engine::JsonFields(
            Field("posicao", &L::posicao), Field("id_resultado", &L::id_resultado),
            Field("id_usuario", &L::id_usuario), Field("nickname", &L::nickname),
            Field("pontos", &L::pontos), Field("tempo", &L::tempo), Field("certas", &L::certas));
    }
};

struct ResultadoRankingPaginaApi {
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
    std::vector<std::optional<ResultadoLinhaApi>> vencedores;
    std::vector<std::optional<ResultadoInscritoApi>> inscritos;
    std::string versao;
    int total = 0;
    int desde_posicao = 0;
    int limite = 0;
    int minha_posicao = 0;
    std::vector<std::optional<ResultadoRankingLinhaApi>> linhas;

    static constexpr auto Fields() {
        using R = ResultadoRankingPaginaApi;
        using engine::Field;
        return engine::JsonFields(
            Field("ok", &R::ok), Field("msg", &R::msg), Field("premio", &R::premio),
            Field("tipo_resultado", &R::tipo_resultado), Field("mensagem", &R::mensagem),
            Field("cancelada_sem_inscritos", &R::cancelada_sem_inscritos),
            Field("tem_resultados", &R::tem_resultados), Field("tem_inscritos", &R::tem_inscritos),
            Field("pode_abrir_detalhe_resultado", &R::pode_abrir_detalhe_resultado),
            Field("valor_por_vencedor", &R::valor_por_vencedor),
            Field("vencedores", &R::vencedores), Field("inscritos", &R::inscritos),
            Field("versao", &R::versao), Field("total", &R::total),
            Field("desde_posicao", &R::desde_posicao), Field("limite", &R::limite),
            Field("minha_posicao", &R::minha_posicao), Field("linhas", &R::linhas));
    }
};

}  // namespace agente
