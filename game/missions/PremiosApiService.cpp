// PremiosApiService's frame options.
#include "game/missions/PremiosApiService.h"

namespace agente {

const ApiClientOptions& PremiosApiService::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::PlacedTopLevelOnly;
        o.outcome = OutcomeStyle::Gated;
        o.guard = false;
        o.redactUrl = false;
        o.redactAnswer = false;
        o.texts.blankBodyIsEmpty = true;
        o.texts.emptyBody = "Resposta vazia da API de prémios.";
        o.texts.transportFailureFallback = "Falha de rede ao carregar prémios.";
        o.texts.refusalFallback = "Falha ao carregar prémios.";
        o.texts.successFallback = "Prémios carregados.";
        return o;
    }();
    return options;
}

}  // namespace agente
