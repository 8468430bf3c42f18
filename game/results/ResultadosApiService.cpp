// ResultadosApiService's frame options.
#include "game/results/ResultadosApiService.h"

namespace agente {

const ApiClientOptions& ResultadosApiService::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::Placed,
                                          .outcome = OutcomeStyle::Gated};
    return options;
}

}  // namespace agente
