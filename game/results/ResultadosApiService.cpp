// ResultadosApiService's frame options, its three endpoints and the normalisation of what they
// answer.
#include "game/results/ResultadosApiService.h"

#include "engine/util/Text.h"
#include "game/results/ResultadoTexto.h"

namespace agente {
namespace {

void CopiarTempo(std::vector<std::optional<ResultadoLinhaApi>>& linhas) {
    for (auto& linha : linhas)
        if (linha) linha->tempo_total_centisegundos = linha->tempo_total;
}

// Normalises an answer that arrived with success; a refusal reaches the caller as it came.
template <class T, class Normalise>
ApiDone<T> NormalizandoSeOk(ApiDone<T> onDone, Normalise normalise) {
    return [onDone = std::move(onDone), normalise](bool ok, std::optional<T> answer,
                                                   const std::string& msg) {
        if (ok && answer) normalise(*answer);
        if (onDone) onDone(ok, std::move(answer), msg);
    };
}

}  // namespace

const ApiClientOptions& ResultadosApiService::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::Placed,
                                          .outcome = OutcomeStyle::Gated};
    return options;
}

void ResultadosApiService::NormalizarPremiosLista(ResultadoPremiosListaResponse& lista) {
    for (auto& premio : lista.premios)
        if (premio) CopiarTempo(premio->vencedores);
}

void ResultadosApiService::NormalizarResultadoPremio(ResultadoPremioResumoApi& resumo) {
    CopiarTempo(resumo.ranking);
    CopiarTempo(resumo.vencedores);
    for (auto& inscrito : resumo.inscritos)
        if (inscrito && engine::IsBlank(inscrito->nickname))
            inscrito->nickname = ResultadoTexto::kSemNickname;
}

engine::Routine ResultadosApiService::GetPremiosResultados(
    int idUsuario, ApiDone<ResultadoPremiosListaResponse> onDone) const {
    ApiRequest request =
        ApiRequest::Get(getPremiosResultadosUrl + "?id_usuario=" + std::to_string(idUsuario))
            // The server lists only the session's own player's prizes.
            .Auth(AuthStyle::BearerHeader)
            .LogUrl("URL get_premios_resultados final -> ")
            .LogAnswer("Resposta get_premios_resultados.php -> ");
    return Request<ResultadoPremiosListaResponse>(
        std::move(request), NormalizandoSeOk(std::move(onDone), NormalizarPremiosLista));
}

engine::Routine ResultadosApiService::GetResultadosPorPremio(
    int idPremio, ApiDone<ResultadoPremioResumoApi> onDone) const {
    ApiRequest request =
        ApiRequest::Get(getResultadosUrl + "?id_premio=" + std::to_string(idPremio))
            .LogUrl("URL get_resultados final -> ")
            .LogAnswer("Resposta get_resultados.php -> ");
    return Request<ResultadoPremioResumoApi>(
        std::move(request), NormalizandoSeOk(std::move(onDone), NormalizarResultadoPremio));
}

engine::Routine ResultadosApiService::ReivindicarPremio(
    int idResultado, ApiDone<ReivindicarPremioResponse> onDone) const {
    ApiRequest request = ApiRequest::Post(reivindicarPremioUrl)
                             .Auth(AuthStyle::FormField)
                             .Field("id_resultado", std::to_string(idResultado))
                             .Outcome(OutcomeStyle::GatedWithRecord)
                             .LogAnswer("Resposta reivindicar_premio.php -> ");
    return Request<ReivindicarPremioResponse>(std::move(request), std::move(onDone));
}

}  // namespace agente
