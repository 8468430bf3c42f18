// IniciarMissaoApi's frame options.
#include "game/play/IniciarMissaoApi.h"

namespace agente {

// Filled in field by field: GCC 12's optimiser loses track of the nested texts' strings in the
// equivalent designated initialiser and warns that they may be used uninitialised.
const ApiClientOptions& IniciarMissaoApi::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::OnDemand;
        o.outcome = OutcomeStyle::GatedWithRecord;
        o.guard = true;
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
