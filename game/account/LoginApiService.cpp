// LoginApiService's frame options.
#include "game/account/LoginApiService.h"

namespace agente {

const ApiClientOptions& LoginApiService::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::PlacedTopLevelOnly;
        o.outcome = OutcomeStyle::GatedWithRecord;
        o.guard = false;
        o.redactUrl = true;
        o.redactAnswer = true;
        return o;
    }();
    return options;
}

}  // namespace agente
