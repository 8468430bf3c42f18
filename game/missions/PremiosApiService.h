// PremiosApiService: Loads the prize catalogue. A server client of the request frame.
#pragma once
#include <string>
#include <vector>

#include "game/missions/PremioModelDTO.h"
#include "game/net/ApiClient.h"

namespace agente {

class PremiosApiService : public ApiClient<PremiosApiService> {
public:
    static constexpr const char* kName = "PremiosApiService";
    static constexpr double kTimeoutSeconds = 20;
    static const ApiClientOptions& Options();

    std::string premiosUrl = Url("/api/get_premios.php");

    // GET premiosUrl without a login: (true, every prize that is not null in the server's order,
    // msg or "Prémios carregados.") when ok; (false, absent, the reason) otherwise.
    engine::Routine GetPremios(ApiDone<std::vector<PremioModelDTO>> onDone) const;
};

}  // namespace agente
