// JogoJustoApi: the fair mission's three calls (GO, question k, answer k), each naming its
// session. A server client of the request frame; a refusal passes its record on (`erro`, the
// wait, the result).
#pragma once
#include <string>

#include "game/net/ApiClient.h"
#include "game/play/JogoJustoGoResponse.h"
#include "game/play/JogoJustoPerguntaResponse.h"
#include "game/play/JogoJustoRespostaResponse.h"

namespace agente {

class JogoJustoApi : public ApiClient<JogoJustoApi> {
public:
    static constexpr const char* kName = "JogoJustoApi";
    static const ApiClientOptions& Options();
    // A request that has not answered by then is a failure the caller tries again.
    static constexpr double kTempoLimiteSegundos = 8.0;

    std::string goUrl = Url("/api/jogo_justo_go.php");
    std::string perguntaUrl = Url("/api/jogo_justo_pergunta.php");
    std::string respostaUrl = Url("/api/jogo_justo_resposta.php");

    // POST auth_token and token_sessao; neither token reaches the log.
    engine::Routine PedirGo(const std::string& tokenSessao,
                            ApiDone<JogoJustoGoResponse> onDone) const;
    // POST auth_token, token_sessao and indice.
    engine::Routine PedirPergunta(const std::string& tokenSessao, int indice,
                                  ApiDone<JogoJustoPerguntaResponse> onDone) const;
    // POST auth_token, token_sessao, indice and resposta ("1", "2" or "3").
    engine::Routine Responder(const std::string& tokenSessao, int indice,
                              const std::string& resposta,
                              ApiDone<JogoJustoRespostaResponse> onDone) const;
};

}  // namespace agente
