// PremioDetalheApi's frame options.
#include "game/missions/PremioDetalheApi.h"

namespace agente {

const ApiClientOptions& PremioDetalheApi::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::Placed,
                                          .outcome = OutcomeStyle::Gated};
    return options;
}

}  // namespace agente
