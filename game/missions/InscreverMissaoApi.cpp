// InscreverMissaoApi's frame options and the sign-up request.
#include "game/missions/InscreverMissaoApi.h"

namespace agente {

// Builds the mission sign-up POST and hands its parsed answer to onDone through the shared request
// frame. The options are built on the first call and returned by reference afterwards.
const ApiClientOptions& InscreverMissaoApi::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::Placed,
                                          .outcome = OutcomeStyle::PassedThrough};
    return options;
}

engine::Routine InscreverMissaoApi::Inscrever(int /*idUsuario*/, int idPremio,
                                              ApiDone<InscreverMissaoResponse> onDone) const {
    // The URL and form fields are complete before the request is moved into the frame.
    ApiRequest request = ApiRequest::Post(inscreverUrl)
                             .Auth(AuthStyle::FormField)
                             .Field("id_premio", std::to_string(idPremio))
                             .LogAnswer("[InscreverMissaoApi] Resposta -> ");
    return Request<InscreverMissaoResponse>(std::move(request), std::move(onDone));
}

}  // namespace agente
