// PerguntasApiService's frame options.
#include "game/play/PerguntasApiService.h"

namespace agente {

const ApiClientOptions& PerguntasApiService::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::PlacedTopLevelOnly,
                                          .outcome = OutcomeStyle::Gated};
    return options;
}

}  // namespace agente
