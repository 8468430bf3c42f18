// FinalizarMissaoApi's frame options and the finish call.
#include "game/play/FinalizarMissaoApi.h"

#include "game/play/TempoMissao.h"
#include "game/session/SessionStore.h"

namespace agente {

// Sends a finished mission's result to the server as one form POST. Options holds this client's
// fixed behaviour and log texts. FinalizarMissao fills the form from the pending record, takes the
// time's text from FormatarTempo when the totals go along, and hands the request with the callback
// to Request.
const ApiClientOptions& FinalizarMissaoApi::Options() {
    static const ApiClientOptions options{
        .instance = InstanceKind::OnDemand,
        .outcome = OutcomeStyle::GatedWithRecord,
        .guard = true,
        .redactAnswer = true,
        .texts = {.emptyBodyIsParseFailure = true,
                  .httpStatusSuffix = true,
                  .httpErrorLogPrefix = "[FinalizarMissaoApi] Erro HTTP: ",
                  .jsonErrorLogPrefix = "[FinalizarMissaoApi] Erro JSON: "},
        .createdLog = "[FinalizarMissaoApi] Instância criada automaticamente."};
    return options;
}

// Goes through whole centiseconds before making text: 95.254 becomes 9525, then "95.25".
// Formatting the float directly could round differently from the clock on screen.
std::string FinalizarMissaoApi::FormatarTempo(float seconds) {
    return TempoMissao::TextoFormulario(TempoMissao::Centisegundos(seconds));
}

engine::Routine FinalizarMissaoApi::FinalizarMissao(const MissionPendingData& resultado,
                                                    ApiDone<FinalizarMissaoResponse> onDone) const {
    const int idPremio = resultado.idPremio;
    ApiRequest request = ApiRequest::Post(finalizarMissaoUrl);
    // A missing session token goes out as an empty field; it does not stop the call here.
    request.Auth(AuthStyle::FormField)
        .Field("id_premio", std::to_string(idPremio))
        .Field("token_sessao", resultado.tokenSessao.value_or(""));
    // A fair mission's result is the server's own: the finish only asks for it.
    if (!resultado.jogoJusto) {
        request.Field("numero_respostas_certas", std::to_string(resultado.respostasCertas))
            .Field("numero_pontos_total", std::to_string(resultado.pontosAtuais))
            .Field("tempo_total", FormatarTempo(resultado.tempoDecorrido));
        // Slot 0 is sent as id_pergunta1 and resposta_dada1. perguntaIds alone bounds the loop, so
        // respostasDadas must have at least as many slots.
        for (size_t slot = 0; slot < resultado.perguntaIds.size(); ++slot) {
            std::string n = std::to_string(slot + 1);
            request.Field("id_pergunta" + n, std::to_string(resultado.perguntaIds[slot]));
            request.Field("resposta_dada" + n, resultado.respostasDadas[slot]);
        }
    }
    // The log tells only whether a login token is stored; the session token's mask is fixed text,
    // the same even when it is empty.
    request.LogUrl("[FinalizarMissaoApi] URL -> ")
        .LogLine("[FinalizarMissaoApi] id_premio=" + std::to_string(idPremio) +
                 " | token_sessao=[REDACTED] | auth_token=" +
                 (SessionStore(Services().preferences).HasAuthToken() ? "[enviado]" : "(vazio)"))
        .LogAnswer("[FinalizarMissaoApi] Resposta finalizar_missao.php -> ");
    return Request<FinalizarMissaoResponse>(std::move(request), std::move(onDone));
}

}  // namespace agente
