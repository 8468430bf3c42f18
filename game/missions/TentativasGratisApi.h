// TentativasGratisApi: Reads today's free training attempts. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class TentativasGratisApi : public ApiClient<TentativasGratisApi> {
public:
    static constexpr const char* kName = "TentativasGratisApi";
    static const ApiClientOptions& Options();

    std::string tentativasUrl = Url("/api/get_tentativas_gratis.php");
};

}  // namespace agente
