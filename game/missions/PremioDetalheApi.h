// PremioDetalheApi: Loads one prize's detail. A server client of the request frame.
#pragma once
#include <string>

#include "game/missions/PremioDetalheDTO.h"
#include "game/net/ApiClient.h"

namespace agente {

class PremioDetalheApi : public ApiClient<PremioDetalheApi> {
public:
    static constexpr const char* kName = "PremioDetalheApi";
    static const ApiClientOptions& Options();

    std::string premioDetalheUrl = Url("/api/get_premio_detalhe.php");

    // GET premioDetalheUrl?id_premio= without a login: (true, the prize, msg) when ok (the prize
    // may be absent when the server sent none); (false, absent, msg) otherwise.
    engine::Routine GetPremioDetalhe(int idPremio, ApiDone<PremioDetalheDTO> onDone) const;
};

}  // namespace agente
