// PerfilApi's frame options.
#include "game/menu/PerfilApi.h"

namespace agente {

const ApiClientOptions& PerfilApi::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::Placed;
        o.outcome = OutcomeStyle::Gated;
        o.guard = true;
        o.redactUrl = false;
        o.redactAnswer = true;
        return o;
    }();
    return options;
}

}  // namespace agente
