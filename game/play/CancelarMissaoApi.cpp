// CancelarMissaoApi's frame options and the cancel call.
#include "game/play/CancelarMissaoApi.h"

#include "engine/util/Text.h"
#include "game/session/SessionStore.h"

namespace agente {

// Sends the request that cancels an open mission session, with the outcome going to the caller's
// callback. Options() holds the client's fixed settings for the request frame, built on the first
// call and shared by later ones. CancelarMissao() checks both tokens, builds the form and passes
// it to the frame.
const ApiClientOptions& CancelarMissaoApi::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::OnDemand,
                                          .outcome = OutcomeStyle::PassedThrough,
                                          .texts = {.emptyBody = "Resposta vazia.",
                                                    .parseFailurePrefix = "Erro JSON: ",
                                                    .httpStatusSuffix = true}};
    return options;
}

engine::Routine CancelarMissaoApi::CancelarMissao(const std::string& tokenSessao,
                                                  const std::string& motivo,
                                                  ApiDone<CancelarMissaoResponse> onDone) const {
    // The login token is looked up in the preferences while the session token comes from the
    // caller, so each needs its own check before a request is built.
    if (!SessionStore(Services().preferences).HasAuthToken() || engine::IsBlank(tokenSessao))
        return ReportWithoutRequest<CancelarMissaoResponse>(std::move(onDone),
                                                            "Sessão local inválida.");
    ApiRequest request = ApiRequest::Post(cancelarMissaoUrl);
    request.Auth(AuthStyle::FormField)
        .Field("token_sessao", tokenSessao)
        .Field("motivo", engine::IsBlank(motivo) ? std::string(kMotivoPadrao) : motivo);
    return Request<CancelarMissaoResponse>(std::move(request), std::move(onDone));
}

}  // namespace agente
