// TentativasGratisApi's frame options.
#include "game/missions/TentativasGratisApi.h"

namespace agente {

const ApiClientOptions& TentativasGratisApi::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::OnDemandNoSearch;
        o.outcome = OutcomeStyle::PassedThrough;
        o.guard = false;
        o.redactUrl = false;
        o.redactAnswer = false;
        o.texts.emptyBody = "Resposta vazia.";
        o.texts.parseFailurePrefix = "JSON inválido: ";
        return o;
    }();
    return options;
}

}  // namespace agente
