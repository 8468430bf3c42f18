// FinalizarMissaoApi's frame options and the finish call.
#include "game/play/FinalizarMissaoApi.h"

#include "game/play/MissionAnswerLog.h"
#include "game/play/TempoMissao.h"
#include "game/session/SessionStore.h"

namespace agente {

// Posts a finished mission's totals and answers to the server and gives the outcome to the
// caller's callback. Options() supplies the frame's fixed settings and log prefixes, built once.
// FinalizarMissao() gathers the form from its arguments and from the shared MissionAnswerLog, so
// that log must still hold this mission's answers when it is called.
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

std::string FinalizarMissaoApi::FormatarTempo(float seconds) {
    // Going through whole centiseconds keeps the sent time equal to the one on screen: 9525
    // centiseconds become "95.25".
    return TempoMissao::TextoFormulario(TempoMissao::Centisegundos(seconds));
}

engine::Routine FinalizarMissaoApi::FinalizarMissao(int /*idUsuario*/, int idPremio,
                                                    const std::string& tokenSessao,
                                                    int respostasCertas, int pontosTotais,
                                                    float tempoTotal,
                                                    ApiDone<FinalizarMissaoResponse> onDone) const {
    ApiRequest request = ApiRequest::Post(finalizarMissaoUrl);
    request.Auth(AuthStyle::FormField)
        .Field("id_premio", std::to_string(idPremio))
        .Field("token_sessao", tokenSessao)
        .Field("numero_respostas_certas", std::to_string(respostasCertas))
        .Field("numero_pontos_total", std::to_string(pontosTotais))
        .Field("tempo_total", FormatarTempo(tempoTotal));
    // Slots count from 1, and every slot is sent whatever number of questions was answered, so the
    // form has the same field names each time.
    for (int n = 1; n <= MissionAnswerLog::kSlots; ++n) {
        request.Field("id_pergunta" + std::to_string(n),
                      std::to_string(MissionAnswerLog::GetPergunta(n)));
        request.Field("resposta_dada" + std::to_string(n), MissionAnswerLog::GetResposta(n));
    }
    // The log line is built from fixed marks in place of the tokens; it tells only whether a login
    // token is stored.
    request.LogUrl("[FinalizarMissaoApi] URL -> ")
        .LogLine("[FinalizarMissaoApi] id_premio=" + std::to_string(idPremio) +
                 " | token_sessao=[REDACTED] | auth_token=" +
                 (SessionStore(Services().preferences).HasAuthToken() ? "[enviado]" : "(vazio)"))
        .LogAnswer("[FinalizarMissaoApi] Resposta finalizar_missao.php -> ");
    return Request<FinalizarMissaoResponse>(std::move(request), std::move(onDone));
}

}  // namespace agente
