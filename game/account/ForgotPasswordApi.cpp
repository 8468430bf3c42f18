// ForgotPasswordApi's frame options.
#include "game/account/ForgotPasswordApi.h"

namespace agente {

const ApiClientOptions& ForgotPasswordApi::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::Placed;
        o.outcome = OutcomeStyle::PassedThrough;
        o.guard = false;
        o.redactUrl = false;
        o.redactAnswer = false;
        return o;
    }();
    return options;
}

}  // namespace agente
