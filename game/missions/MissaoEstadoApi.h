// MissaoEstadoApi: Reads the player's state in a mission. A server client of the request frame.
#pragma once
#include <string>

#include "game/missions/MissaoEstadoResponse.h"
#include "game/net/ApiClient.h"

namespace agente {

class MissaoEstadoApi : public ApiClient<MissaoEstadoApi> {
public:
    static constexpr const char* kName = "MissaoEstadoApi";
    static const ApiClientOptions& Options();

    std::string estadoUrl = Url("/api/get_estado_missao_utilizador.php");

    // GET estadoUrl?id_premio= with the token as a bearer header (none when no token is
    // stored): (true, record, msg) when ok; a refusal keeps its record; an expired login ends the
    // session instead of calling back.
    engine::Routine GetEstado(int idUsuario, int idPremio,
                              ApiDone<MissaoEstadoResponse> onDone) const;
};

}  // namespace agente
