// LoginApiService: Logs the player in. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class LoginApiService : public ApiClient<LoginApiService> {
public:
    static constexpr const char* kName = "LoginApiService";
    static const ApiClientOptions& Options();

    std::string loginUrl = Url("/api/login.php");
};

}  // namespace agente
