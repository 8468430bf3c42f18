// LogoutApiService's frame options.
#include "game/account/LogoutApiService.h"

namespace agente {

const ApiClientOptions& LogoutApiService::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::OnDemand;
        o.outcome = OutcomeStyle::Gated;
        o.guard = true;
        o.redactUrl = false;
        o.redactAnswer = true;
        return o;
    }();
    return options;
}

}  // namespace agente
