// InscreverMissaoApi: Signs the player up for a mission. A server client of the request frame.
#pragma once
#include <string>

#include "game/missions/InscreverMissaoResponse.h"
#include "game/net/ApiClient.h"

namespace agente {

class InscreverMissaoApi : public ApiClient<InscreverMissaoApi> {
public:
    static constexpr const char* kName = "InscreverMissaoApi";
    static const ApiClientOptions& Options();

    std::string inscreverUrl = Url("/api/inscrever_missao.php");

    // POST auth_token (empty when none is stored) and id_premio; the server's ok is the outcome
    // and its msg the message ("SEM_TOKENS" when the balance is short). The user id is not sent:
    // the token names the player.
    engine::Routine Inscrever(int idUsuario, int idPremio,
                              ApiDone<InscreverMissaoResponse> onDone) const;
};

}  // namespace agente
