// ResultadoDetalheApi's frame options.
#include "game/results/ResultadoDetalheApi.h"

namespace agente {

const ApiClientOptions& ResultadoDetalheApi::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::Placed,
                                          .outcome = OutcomeStyle::Gated};
    return options;
}

}  // namespace agente
