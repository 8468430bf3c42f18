// MissaoEstadoApi's frame options.
#include "game/missions/MissaoEstadoApi.h"

namespace agente {

const ApiClientOptions& MissaoEstadoApi::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::Placed;
        o.outcome = OutcomeStyle::GatedWithRecord;
        o.guard = true;
        o.redactUrl = true;
        o.redactAnswer = true;
        return o;
    }();
    return options;
}

}  // namespace agente
