// ResultadoDetalheApi: Loads the detail of one result. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"
#include "game/results/ResultadoDetalheResponse.h"

namespace agente {

class ResultadoDetalheApi : public ApiClient<ResultadoDetalheApi> {
public:
    static constexpr const char* kName = "ResultadoDetalheApi";
    static const ApiClientOptions& Options();

    std::string getDetalheUrl = Url("/api/get_resultado_detalhe.php");

    // The detail of result `idResultado` (no token): (true, the result — possibly absent —, msg)
    // when ok, with a top-level question list in place of the result's own; (false, absent, msg)
    // otherwise.
    engine::Routine GetDetalhePorResultadoId(int idResultado,
                                             ApiDone<ResultadoDetalheDTO> onDone) const;
};

}  // namespace agente
