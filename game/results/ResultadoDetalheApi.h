// ResultadoDetalheApi: Loads the detail of one result. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class ResultadoDetalheApi : public ApiClient<ResultadoDetalheApi> {
public:
    static constexpr const char* kName = "ResultadoDetalheApi";
    static const ApiClientOptions& Options();

    std::string getDetalheUrl = Url("/api/get_resultado_detalhe.php");
};

}  // namespace agente
