// RegisterApi: Registers a new player. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class RegisterApi : public ApiClient<RegisterApi> {
public:
    static constexpr const char* kName = "RegisterApi";
    static const ApiClientOptions& Options();

    std::string registerUrl = Url("/api/register.php");
};

}  // namespace agente
