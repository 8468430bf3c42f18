// ResultadosApiService's frame options.
#include "game/results/ResultadosApiService.h"

namespace agente {

const ApiClientOptions& ResultadosApiService::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::Placed;
        o.outcome = OutcomeStyle::Gated;
        o.guard = false;
        o.redactUrl = false;
        o.redactAnswer = false;
        return o;
    }();
    return options;
}

}  // namespace agente
