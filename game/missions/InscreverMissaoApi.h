// InscreverMissaoApi: Signs the player up for a mission. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class InscreverMissaoApi : public ApiClient<InscreverMissaoApi> {
public:
    static constexpr const char* kName = "InscreverMissaoApi";
    static const ApiClientOptions& Options();

    std::string inscreverUrl = Url("/api/inscrever_missao.php");
};

}  // namespace agente
