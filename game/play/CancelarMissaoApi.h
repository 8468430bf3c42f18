// CancelarMissaoApi: Cancels an open mission session. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class CancelarMissaoApi : public ApiClient<CancelarMissaoApi> {
public:
    static constexpr const char* kName = "CancelarMissaoApi";
    static const ApiClientOptions& Options();

    std::string cancelarMissaoUrl = Url("/api/cancelar_missao.php");
};

}  // namespace agente
