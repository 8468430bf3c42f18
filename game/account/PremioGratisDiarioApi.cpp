// PremioGratisDiarioApi's frame options.
#include "game/account/PremioGratisDiarioApi.h"

namespace agente {

const ApiClientOptions& PremioGratisDiarioApi::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::PlacedTopLevelOnly;
        o.outcome = OutcomeStyle::Raw;
        o.guard = false;
        o.redactUrl = true;
        o.redactAnswer = true;
        return o;
    }();
    return options;
}

}  // namespace agente
