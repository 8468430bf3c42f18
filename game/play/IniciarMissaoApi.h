// IniciarMissaoApi: Opens a mission session on the server. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class IniciarMissaoApi : public ApiClient<IniciarMissaoApi> {
public:
    static constexpr const char* kName = "IniciarMissaoApi";
    static const ApiClientOptions& Options();

    std::string iniciarMissaoUrl = Url("/api/iniciar_missao.php");
};

}  // namespace agente
