// TentativasGratisApi's frame options and the free-attempts request.
#include "game/missions/TentativasGratisApi.h"

#include "game/session/SessionStore.h"

namespace agente {

// Asks the server for the free-attempt counters of one prize. Options holds the frame settings and
// texts. GetTentativas looks for a stored token first, then posts the prize id and passes the
// callback to the frame as it is, with no reshaping of the answer.
const ApiClientOptions& TentativasGratisApi::Options() {
    static const ApiClientOptions options{
        .instance = InstanceKind::OnDemandNoSearch,
        .outcome = OutcomeStyle::PassedThrough,
        .texts = {.emptyBody = "Resposta vazia.", .parseFailurePrefix = "JSON inválido: "}};
    return options;
}

engine::Routine TentativasGratisApi::GetTentativas(
    int idPremio, ApiDone<TentativasGratisResponse> callback) const {
    // Both paths return a routine, so the caller handles a missing token like any other failed
    // request.
    if (!SessionStore(Services().preferences).HasAuthToken())
        return ReportWithoutRequest<TentativasGratisResponse>(std::move(callback),
                                                              "Sessão inválida.");
    ApiRequest request = ApiRequest::Post(tentativasUrl)
                             .Field("id_premio", std::to_string(idPremio))
                             .Auth(AuthStyle::BearerHeader);
    return Request<TentativasGratisResponse>(std::move(request), std::move(callback));
}

}  // namespace agente
