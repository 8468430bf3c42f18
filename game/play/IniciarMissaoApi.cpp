// IniciarMissaoApi's frame options.
#include "game/play/IniciarMissaoApi.h"

namespace agente {

const ApiClientOptions& IniciarMissaoApi::Options() {
    static const ApiClientOptions options{
        .instance = InstanceKind::OnDemand,
        .outcome = OutcomeStyle::GatedWithRecord,
        .guard = true,
        .redactAnswer = true,
        .texts = {.emptyBodyIsParseFailure = true,
                  .httpStatusSuffix = true,
                  .httpErrorLogPrefix = "[IniciarMissaoApi] Erro HTTP: ",
                  .jsonErrorLogPrefix = "[IniciarMissaoApi] Erro JSON: "},
        .createdLog = "[IniciarMissaoApi] Instância criada automaticamente."};
    return options;
}

}  // namespace agente
