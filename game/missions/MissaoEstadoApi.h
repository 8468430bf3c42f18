// MissaoEstadoApi: Reads the player's state in a mission. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class MissaoEstadoApi : public ApiClient<MissaoEstadoApi> {
public:
    static constexpr const char* kName = "MissaoEstadoApi";
    static const ApiClientOptions& Options();

    std::string estadoUrl = Url("/api/get_estado_missao_utilizador.php");
};

}  // namespace agente
