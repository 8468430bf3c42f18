// PremioGratisDiarioApi's frame options and its endpoint.
#include "game/account/PremioGratisDiarioApi.h"

namespace agente {

const ApiClientOptions& PremioGratisDiarioApi::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::PlacedTopLevelOnly;
        o.outcome = OutcomeStyle::Raw;
        o.guard = false;
        o.redactUrl = true;
        o.redactAnswer = true;
        return o;
    }();
    return options;
}

engine::Routine PremioGratisDiarioApi::GerarPremioGratisDiario(ApiStatusDone onDone) const {
    return RequestRaw(ApiRequest::Get(gerarPremioGratisUrl)
                          .LogUrl("URL gerar_premio_gratis_diario -> ")
                          .LogAnswer("Resposta gerar_premio_gratis_diario.php -> "),
                      std::move(onDone));
}

}  // namespace agente
