// PaypalApi's frame options.
#include "game/menu/PaypalApi.h"

namespace agente {

const ApiClientOptions& PaypalApi::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::Placed;
        o.outcome = OutcomeStyle::GatedWithRecord;
        o.guard = true;
        o.redactUrl = false;
        o.redactAnswer = true;
        return o;
    }();
    return options;
}

}  // namespace agente
