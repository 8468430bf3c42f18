// ResultadosApiService: Loads results and rankings and claims prizes. A server client of the
// request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"
#include "game/results/ReivindicarPremioResponse.h"
#include "game/results/ResultadoPremioResumoApi.h"
#include "game/results/ResultadoPremiosListaResponse.h"
#include "game/results/ResultadoRankingPaginaApi.h"

namespace agente {

class ResultadosApiService : public ApiClient<ResultadosApiService> {
public:
    static constexpr const char* kName = "ResultadosApiService";
    static const ApiClientOptions& Options();

    std::string getPremiosResultadosUrl = Url("/api/get_premios_resultados.php");
    std::string getResultadosUrl = Url("/api/get_resultados.php");
    std::string reivindicarPremioUrl = Url("/api/reivindicar_premio.php");
    std::string getRankingPaginaUrl = Url("/api/get_ranking_pagina.php");

    // The prizes with results for `idUsuario` (no token): (true, the list normalised, msg) when
    // ok, (false, absent, msg) otherwise.
    engine::Routine GetPremiosResultados(int idUsuario,
                                         ApiDone<ResultadoPremiosListaResponse> onDone) const;
    // The ranking of one prize (no token), normalised when ok.
    engine::Routine GetResultadosPorPremio(int idPremio,
                                           ApiDone<ResultadoPremioResumoApi> onDone) const;
    // One page of a prize's ranking (no token), only for a server that announces
    // "ranking_pagina": `limite` lines from line `desdePosicao` (from 1), or, with `emTornoDe`
    // above 0, the page that holds that player's line; `versao` (when not empty) asks for the
    // ranking an earlier page came from.
    engine::Routine GetRankingPagina(int idPremio, int desdePosicao, int limite, int emTornoDe,
                                     const std::string& versao,
                                     ApiDone<ResultadoRankingPaginaApi> onDone) const;
    // Claims the prize of one winning result with the stored token (sent even when empty). A
    // refusal passes the record on: (false, the record, msg).
    engine::Routine ReivindicarPremio(int idResultado,
                                      ApiDone<ReivindicarPremioResponse> onDone) const;

    // Every winner's screen time is its total time.
    static void NormalizarPremiosLista(ResultadoPremiosListaResponse& lista);
    // Every ranking line's and winner's screen time is its total time; a blank sign-up nickname
    // becomes "Sem nickname".
    static void NormalizarResultadoPremio(ResultadoPremioResumoApi& resumo);

    // What the ranking scene shows of a page: the whole-ranking record with the page's lines as
    // its ranking (normalised as that record is), and the lines' dense ranks.
    static ResultadoPremioResumoApi ResumoDaPagina(ResultadoRankingPaginaApi& pagina,
                                                   std::vector<int>& ranks);
};

}  // namespace agente
