// TentativasGratisApi's frame options.
#include "game/missions/TentativasGratisApi.h"

namespace agente {

const ApiClientOptions& TentativasGratisApi::Options() {
    static const ApiClientOptions options{
        .instance = InstanceKind::OnDemandNoSearch,
        .outcome = OutcomeStyle::PassedThrough,
        .texts = {.emptyBody = "Resposta vazia.", .parseFailurePrefix = "JSON inválido: "}};
    return options;
}

}  // namespace agente
