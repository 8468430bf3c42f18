// CancelarMissaoApi's frame options.
#include "game/play/CancelarMissaoApi.h"

namespace agente {

const ApiClientOptions& CancelarMissaoApi::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::OnDemand,
                                          .outcome = OutcomeStyle::PassedThrough,
                                          .texts = {.emptyBody = "Resposta vazia.",
                                                    .parseFailurePrefix = "Erro JSON: ",
                                                    .httpStatusSuffix = true}};
    return options;
}

}  // namespace agente
