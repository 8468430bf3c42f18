// ResultadoDetalheApi: Loads the detail of one result, and reports one of its questions to a
// server that announces it. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"
#include "game/results/ReportarPerguntaResponse.h"
#include "game/results/ResultadoDetalheResponse.h"

namespace agente {

class ResultadoDetalheApi : public ApiClient<ResultadoDetalheApi> {
public:
    static constexpr const char* kName = "ResultadoDetalheApi";
    static const ApiClientOptions& Options();

    std::string getDetalheUrl = Url("/api/get_resultado_detalhe.php");
    std::string reportarPerguntaUrl = Url("/api/reportar_pergunta.php");

    // The detail of result `idResultado` (no token): (true, the result — possibly absent —, msg)
    // when ok, with a top-level question list in place of the result's own; (false, absent, msg)
    // otherwise.
    engine::Routine GetDetalhePorResultadoId(int idResultado,
                                             ApiDone<ResultadoDetalheDTO> onDone) const;
    // Reports question `idPergunta` of result `idResultado` with the reason's code, with the
    // stored token (only for a server that announces "reportar_pergunta"). A refusal passes the
    // record on: (false, the record, msg).
    engine::Routine ReportarPergunta(int idResultado, int idPergunta, const std::string& motivo,
                                     ApiDone<ReportarPerguntaResponse> onDone) const;
};

}  // namespace agente
