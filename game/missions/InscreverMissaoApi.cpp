// InscreverMissaoApi's frame options.
#include "game/missions/InscreverMissaoApi.h"

namespace agente {

const ApiClientOptions& InscreverMissaoApi::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::Placed,
                                          .outcome = OutcomeStyle::PassedThrough};
    return options;
}

}  // namespace agente
