// PremiosApiService's frame options.
#include "game/missions/PremiosApiService.h"

namespace agente {

const ApiClientOptions& PremiosApiService::Options() {
    static const ApiClientOptions options{
        .instance = InstanceKind::PlacedTopLevelOnly,
        .outcome = OutcomeStyle::Gated,
        .texts = {.emptyBody = "Resposta vazia da API de prémios.",
                  .blankBodyIsEmpty = true,
                  .transportFailureFallback = "Falha de rede ao carregar prémios.",
                  .refusalFallback = "Falha ao carregar prémios.",
                  .successFallback = "Prémios carregados."}};
    return options;
}

}  // namespace agente
