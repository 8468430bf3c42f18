// LogoutApiService: Closes the session on the server. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class LogoutApiService : public ApiClient<LogoutApiService> {
public:
    static constexpr const char* kName = "LogoutApiService";
    static const ApiClientOptions& Options();

    std::string logoutUrl = Url("/api/logout.php");
};

}  // namespace agente
