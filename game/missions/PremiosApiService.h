// PremiosApiService: Loads the prize catalogue. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class PremiosApiService : public ApiClient<PremiosApiService> {
public:
    static constexpr const char* kName = "PremiosApiService";
    static const ApiClientOptions& Options();

    std::string premiosUrl = Url("/api/get_premios.php");
};

}  // namespace agente
