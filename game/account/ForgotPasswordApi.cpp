// ForgotPasswordApi's frame options and its one endpoint.
#include "game/account/ForgotPasswordApi.h"

namespace agente {

// Builds the password-reset request and hands it to the shared client frame, which sends it and
// reports through onDone. The options are built once, on the first call, and later calls get the
// same object.
const ApiClientOptions& ForgotPasswordApi::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::Placed,
                                          .outcome = OutcomeStyle::PassedThrough};
    return options;
}

engine::Routine ForgotPasswordApi::EnviarPedido(const std::string& email,
                                                ApiDone<ForgotPasswordResponse> onDone) const {
    ApiRequest request = ApiRequest::Post(forgotPasswordUrl)
                             .Field("email", email)
                             .LogAnswerLength("[ForgotPasswordApi] Resposta -> ");
    // onDone moves on to the frame, so this method neither reads the answer nor judges it.
    return Request<ForgotPasswordResponse>(std::move(request), std::move(onDone));
}

}  // namespace agente
