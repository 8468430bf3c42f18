// LogoutApiService: Closes the session on the server. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"
#include "game/net/LogoutResponse.h"

namespace agente {

class LogoutApiService : public ApiClient<LogoutApiService> {
public:
    static constexpr const char* kName = "LogoutApiService";
    static const ApiClientOptions& Options();

    std::string logoutUrl = Url("/api/logout.php");

    // POST with an empty form and the token as a bearer header (none when it is blank); the
    // callback gets (ok, msg). An authentication failure ends the session through the guard.
    engine::Routine Logout(ApiStatusDone onDone) const;
};

}  // namespace agente
