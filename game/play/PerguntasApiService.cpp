// PerguntasApiService's frame options.
#include "game/play/PerguntasApiService.h"

namespace agente {

const ApiClientOptions& PerguntasApiService::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::PlacedTopLevelOnly;
        o.outcome = OutcomeStyle::Gated;
        o.guard = false;
        o.redactUrl = false;
        o.redactAnswer = false;
        return o;
    }();
    return options;
}

}  // namespace agente
