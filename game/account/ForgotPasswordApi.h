// ForgotPasswordApi: asks the server to start a password reset. A server client of the frame.
#pragma once
#include <string>

#include "game/account/ForgotPasswordResponse.h"
#include "game/net/ApiClient.h"

namespace agente {

class ForgotPasswordApi : public ApiClient<ForgotPasswordApi> {
public:
    static constexpr const char* kName = "ForgotPasswordApi";
    static const ApiClientOptions& Options();

    std::string forgotPasswordUrl = Url("/api/forgot_password_request.php");

    // Asks for a password reset of `email`: a form POST with the single field "email". The
    // outcome passes through: (the record's ok, the record, msg), or the frame's failure texts.
    engine::Routine EnviarPedido(const std::string& email,
                                 ApiDone<ForgotPasswordResponse> onDone) const;
};

}  // namespace agente
