// CancelarMissaoApi's frame options.
#include "game/play/CancelarMissaoApi.h"

namespace agente {

const ApiClientOptions& CancelarMissaoApi::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::OnDemand;
        o.outcome = OutcomeStyle::PassedThrough;
        o.guard = false;
        o.redactUrl = false;
        o.redactAnswer = false;
        o.texts.emptyBody = "Resposta vazia.";
        o.texts.parseFailurePrefix = "Erro JSON: ";
        o.texts.httpStatusSuffix = true;
        return o;
    }();
    return options;
}

}  // namespace agente
