// LoginApiService: Logs the player in. A server client of the request frame.
#pragma once
#include <string>

#include "game/account/LoginResponse.h"
#include "game/net/ApiClient.h"

namespace agente {

class LoginApiService : public ApiClient<LoginApiService> {
public:
    static constexpr const char* kName = "LoginApiService";
    static const ApiClientOptions& Options();

    std::string loginUrl = Url("/api/login.php");

    // POST "email", "password" without authentication; the record comes back on a refusal too.
    // Neither field is logged; the URL and the answer pass through Redact.
    engine::Routine Login(const std::string& email, const std::string& password,
                          ApiDone<LoginResponse> onDone) const;
};

}  // namespace agente
