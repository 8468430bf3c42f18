// ForgotPasswordApi: Asks the server to send a password reset. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class ForgotPasswordApi : public ApiClient<ForgotPasswordApi> {
public:
    static constexpr const char* kName = "ForgotPasswordApi";
    static const ApiClientOptions& Options();

    std::string forgotPasswordUrl = Url("/api/forgot_password_request.php");
};

}  // namespace agente
