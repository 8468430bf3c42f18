// MissaoEstadoApi's frame options.
#include "game/missions/MissaoEstadoApi.h"

namespace agente {

const ApiClientOptions& MissaoEstadoApi::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::Placed,
                                          .outcome = OutcomeStyle::GatedWithRecord,
                                          .guard = true,
                                          .redactUrl = true,
                                          .redactAnswer = true};
    return options;
}

}  // namespace agente
