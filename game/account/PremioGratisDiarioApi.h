// PremioGratisDiarioApi: Asks the server to prepare today's free training prize. A server client
// of the request frame whose answer is not parsed.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class PremioGratisDiarioApi : public ApiClient<PremioGratisDiarioApi> {
public:
    static constexpr const char* kName = "PremioGratisDiarioApi";
    static const ApiClientOptions& Options();

    std::string gerarPremioGratisUrl = Url("/api/gerar_premio_gratis_diario.php");

    // GET without parameters or authentication: (true, the body) for any HTTP success, whatever
    // it says; (false, the transport's error text) otherwise.
    engine::Routine GerarPremioGratisDiario(ApiStatusDone onDone) const;
};

}  // namespace agente
