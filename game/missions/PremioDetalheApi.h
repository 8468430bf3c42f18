// PremioDetalheApi: Loads one prize's detail. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class PremioDetalheApi : public ApiClient<PremioDetalheApi> {
public:
    static constexpr const char* kName = "PremioDetalheApi";
    static const ApiClientOptions& Options();

    std::string premioDetalheUrl = Url("/api/get_premio_detalhe.php");
};

}  // namespace agente
