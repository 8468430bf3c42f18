// PremiosApiService's frame options and the catalogue request.
#include "game/missions/PremiosApiService.h"

#include "game/missions/PremiosApiResponse.h"

namespace agente {

// Fetches the prize catalogue and turns the server's envelope into a plain list of prizes. Options
// gives the frame its settings and the Portuguese texts for this client. GetPremios sends the
// request through the frame, and its reply handler unpacks the answer before calling the caller's
// onDone.
const ApiClientOptions& PremiosApiService::Options() {
    static const ApiClientOptions options{
        .instance = InstanceKind::PlacedTopLevelOnly,
        .outcome = OutcomeStyle::Gated,
        .texts = {.emptyBody = "Resposta vazia da API de prémios.",
                  .absentRecord = "Resposta inválida.",
                  .blankBodyIsEmpty = true,
                  .transportFailureFallback = "Falha de rede ao carregar prémios.",
                  .refusalFallback = "Falha ao carregar prémios.",
                  .successFallback = "Prémios carregados."}};
    return options;
}

engine::Routine PremiosApiService::GetPremios(ApiDone<std::vector<PremioModelDTO>> onDone) const {
    ApiRequest request = ApiRequest::Get(premiosUrl)
                             .Timeout(kTimeoutSeconds)
                             .LogUrl("URL get_premios final -> ")
                             .LogAnswer("Resposta get_premios.php -> ");
    return Request<PremiosApiResponse>(
        std::move(request),
        [onDone = std::move(onDone)](bool ok, std::optional<PremiosApiResponse> answer,
                                     const std::string& msg) {
            if (!onDone) return;
            // An absent answer is reported as a failure even when ok is true, so a caller that
            // gets true also gets a list, though it may be empty.
            if (!ok || !answer) return onDone(false, std::nullopt, msg);
            std::vector<PremioModelDTO> lista;
            // The size counts null entries too, so it is an upper bound: three entries with one
            // null reserve three places and fill two.
            lista.reserve(answer->premios.size());
            for (auto& p : answer->premios)
                if (p) lista.push_back(std::move(*p));
            onDone(true, std::move(lista), msg);
        });
}

}  // namespace agente
