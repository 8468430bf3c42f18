// PremioGratisDiarioApi's frame options and its endpoint.
#include "game/account/PremioGratisDiarioApi.h"

namespace agente {

// Sends a GET for the daily free prize and passes the body on unparsed, so the caller has to judge
// what it says. The options are built once and shared by later calls.
const ApiClientOptions& PremioGratisDiarioApi::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::PlacedTopLevelOnly,
                                          .outcome = OutcomeStyle::Raw,
                                          .redactUrl = true,
                                          .redactAnswer = true};
    return options;
}

// RequestRaw takes no record type, in keeping with the Raw outcome chosen in the options.
engine::Routine PremioGratisDiarioApi::GerarPremioGratisDiario(ApiStatusDone onDone) const {
    return RequestRaw(ApiRequest::Get(gerarPremioGratisUrl)
                          .LogUrl("URL gerar_premio_gratis_diario -> ")
                          .LogAnswer("Resposta gerar_premio_gratis_diario.php -> "),
                      std::move(onDone));
}

}  // namespace agente
