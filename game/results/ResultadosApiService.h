// ResultadosApiService: Loads results and rankings and claims prizes. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class ResultadosApiService : public ApiClient<ResultadosApiService> {
public:
    static constexpr const char* kName = "ResultadosApiService";
    static const ApiClientOptions& Options();

    std::string getPremiosResultadosUrl = Url("/api/get_premios_resultados.php");
    std::string getResultadosUrl = Url("/api/get_resultados.php");
    std::string reivindicarPremioUrl = Url("/api/reivindicar_premio.php");
};

}  // namespace agente
