// FinalizarMissaoApi: Sends a mission's result. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class FinalizarMissaoApi : public ApiClient<FinalizarMissaoApi> {
public:
    static constexpr const char* kName = "FinalizarMissaoApi";
    static const ApiClientOptions& Options();

    std::string finalizarMissaoUrl = Url("/api/finalizar_missao.php");
};

}  // namespace agente
