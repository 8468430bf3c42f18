// IniciarMissaoApi's frame options.
#include "game/play/IniciarMissaoApi.h"

namespace agente {

const ApiClientOptions& IniciarMissaoApi::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::OnDemand;
        o.outcome = OutcomeStyle::GatedWithRecord;
        o.guard = true;
        o.redactUrl = false;
        o.redactAnswer = true;
        o.texts.emptyBodyIsParseFailure = true;
        o.texts.httpStatusSuffix = true;
        o.texts.httpErrorLogPrefix = "[IniciarMissaoApi] Erro HTTP: ";
        o.texts.jsonErrorLogPrefix = "[IniciarMissaoApi] Erro JSON: ";
        o.createdLog = "[IniciarMissaoApi] Instância criada automaticamente.";
        return o;
    }();
    return options;
}

}  // namespace agente
