// ResultadoDetalheApi's frame options and its endpoint.
#include "game/results/ResultadoDetalheApi.h"

namespace agente {

// Builds the requests that load a result's detail and report one of its questions, and hands each
// to the inherited Request, whose routine goes back to the caller. The options are built once, on
// the first call, and shared; the report sets its own outcome style on its request. The detail's
// answer is reshaped before the caller sees it, while the report's callback is passed on as it is.
const ApiClientOptions& ResultadoDetalheApi::Options() {
    // The detail names each question's right answer, and the bank's questions come back in
    // later missions: its log line masks them as the bank's does.
    static const ApiClientOptions options{
        .instance = InstanceKind::Placed, .outcome = OutcomeStyle::Gated, .redactAnswer = true};
    return options;
}

engine::Routine ResultadoDetalheApi::GetDetalhePorResultadoId(
    int idResultado, ApiDone<ResultadoDetalheDTO> onDone) const {
    ApiRequest request =
        ApiRequest::Get(getDetalheUrl + "?id_resultado=" + std::to_string(idResultado))
            .LogUrl("URL get_resultado_detalhe.php -> ")
            .LogAnswer("Resposta get_resultado_detalhe.php -> ");
    return Request<ResultadoDetalheResponse>(
        std::move(request),
        [onDone = std::move(onDone)](bool ok, std::optional<ResultadoDetalheResponse> answer,
                                     const std::string& msg) {
            if (!onDone) return;
            std::optional<ResultadoDetalheDTO> resultado;
            // Without ok the caller gets an absent result, even if an answer came with the
            // failure.
            if (ok && answer) {
                resultado = std::move(answer->resultado);
                // A list beside the result replaces the one inside it even when empty, since only
                // its presence is tested.
                if (resultado && answer->perguntas)
                    resultado->perguntas = std::move(*answer->perguntas);
            }
            onDone(ok, std::move(resultado), msg);
        });
}

engine::Routine ResultadoDetalheApi::ReportarPergunta(
    int idResultado, int idPergunta, const std::string& motivo,
    ApiDone<ReportarPerguntaResponse> onDone) const {
    ApiRequest request = ApiRequest::Post(reportarPerguntaUrl)
                             .Auth(AuthStyle::FormField)
                             .Field("id_resultado", std::to_string(idResultado))
                             .Field("id_pergunta", std::to_string(idPergunta))
                             .Field("motivo", motivo)
                             .Outcome(OutcomeStyle::GatedWithRecord)
                             .LogUrl("URL reportar_pergunta.php -> ")
                             .LogAnswer("Resposta reportar_pergunta.php -> ");
    return Request<ReportarPerguntaResponse>(std::move(request), std::move(onDone));
}

}  // namespace agente
