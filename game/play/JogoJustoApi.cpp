// JogoJustoApi's frame options and its three calls.
#include "game/play/JogoJustoApi.h"

namespace agente {
namespace {

// Builds what the three calls have in common, and each call adds its own fields to the returned
// request. `nome` only labels the logged answer and does not choose the endpoint, so it has to be
// kept in step with the `url` passed beside it.
ApiRequest Pedido(const std::string& url, const std::string& tokenSessao, const char* nome) {
    ApiRequest request = ApiRequest::Post(url);
    request.Auth(AuthStyle::FormField).Field("token_sessao", tokenSessao);
    request.Timeout(JogoJustoApi::kTempoLimiteSegundos)
        .LogUrl("[JogoJustoApi] URL -> ")
        .LogAnswer(std::string("[JogoJustoApi] Resposta ") + nome + " -> ");
    return request;
}

}  // namespace

// Filled in field by field, as IniciarMissaoApi's (GCC 12 and nested designated initialisers).
const ApiClientOptions& JogoJustoApi::Options() {
    // Built once, on the first call; the reference handed out stays valid for the rest of the
    // program.
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::OnDemand;
        o.outcome = OutcomeStyle::GatedWithRecord;
        o.guard = true;
        o.redactAnswer = true;
        o.texts.emptyBodyIsParseFailure = true;
        o.texts.httpStatusSuffix = true;
        o.texts.httpErrorLogPrefix = "[JogoJustoApi] Erro HTTP: ";
        o.texts.jsonErrorLogPrefix = "[JogoJustoApi] Erro JSON: ";
        o.createdLog = "[JogoJustoApi] Instância criada automaticamente.";
        return o;
    }();
    return options;
}

// A plain function, not a coroutine: the request is put together during the call itself, and the
// routine returned is the one Request makes.
engine::Routine JogoJustoApi::PedirGo(const std::string& tokenSessao,
                                      ApiDone<JogoJustoGoResponse> onDone) const {
    return Request<JogoJustoGoResponse>(Pedido(goUrl, tokenSessao, "jogo_justo_go.php"),
                                        std::move(onDone));
}

engine::Routine JogoJustoApi::PedirPergunta(const std::string& tokenSessao, int indice,
                                            ApiDone<JogoJustoPerguntaResponse> onDone) const {
    ApiRequest request = Pedido(perguntaUrl, tokenSessao, "jogo_justo_pergunta.php");
    // Sent as decimal text, so question 3 goes out as "3". The number is not range-checked here.
    request.Field("indice", std::to_string(indice));
    return Request<JogoJustoPerguntaResponse>(std::move(request), std::move(onDone));
}

engine::Routine JogoJustoApi::Responder(const std::string& tokenSessao, int indice,
                                        const std::string& resposta,
                                        ApiDone<JogoJustoRespostaResponse> onDone) const {
    ApiRequest request = Pedido(respostaUrl, tokenSessao, "jogo_justo_resposta.php");
    // `resposta` goes out exactly as given. `indice` ties it to its question, so it must be the
    // number that question was asked for with.
    request.Field("indice", std::to_string(indice)).Field("resposta", resposta);
    return Request<JogoJustoRespostaResponse>(std::move(request), std::move(onDone));
}

}  // namespace agente
