// PremioDetalheApi's frame options and the detail request.
#include "game/missions/PremioDetalheApi.h"

#include "game/missions/PremioDetalheResponse.h"

namespace agente {

// Builds the prize detail request and reduces the server's envelope to the prize inside it.
// Options gives the one set of frame options, built on its first call. GetPremioDetalhe passes the
// request and a reply handler to Request and returns the routine that it yields.
const ApiClientOptions& PremioDetalheApi::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::Placed,
                                          .outcome = OutcomeStyle::Gated};
    return options;
}

engine::Routine PremioDetalheApi::GetPremioDetalhe(int idPremio,
                                                   ApiDone<PremioDetalheDTO> onDone) const {
    ApiRequest request = ApiRequest::Get(premioDetalheUrl)
                             .Query("id_premio", std::to_string(idPremio))
                             .LogUrl("URL get_premio_detalhe -> ")
                             .LogAnswer("Resposta get_premio_detalhe.php -> ");
    return Request<PremioDetalheResponse>(
        std::move(request),
        [onDone = std::move(onDone)](bool ok, std::optional<PremioDetalheResponse> answer,
                                     const std::string& msg) {
            if (!onDone) return;
            std::optional<PremioDetalheDTO> premio;
            // A good answer without a prize still reports true with `premio` absent, so the caller
            // must test both.
            if (ok && answer) premio = std::move(answer->premio);
            onDone(ok, std::move(premio), msg);
        });
}

}  // namespace agente
