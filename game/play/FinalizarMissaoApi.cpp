// FinalizarMissaoApi's frame options.
#include "game/play/FinalizarMissaoApi.h"

namespace agente {

const ApiClientOptions& FinalizarMissaoApi::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::OnDemand;
        o.outcome = OutcomeStyle::GatedWithRecord;
        o.guard = true;
        o.redactUrl = false;
        o.redactAnswer = true;
        o.texts.emptyBodyIsParseFailure = true;
        o.texts.httpStatusSuffix = true;
        o.texts.httpErrorLogPrefix = "[FinalizarMissaoApi] Erro HTTP: ";
        o.texts.jsonErrorLogPrefix = "[FinalizarMissaoApi] Erro JSON: ";
        o.createdLog = "[FinalizarMissaoApi] Instância criada automaticamente.";
        return o;
    }();
    return options;
}

}  // namespace agente
