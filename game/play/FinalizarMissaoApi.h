// FinalizarMissaoApi: Sends a mission's result. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"
#include "game/play/FinalizarMissaoResponse.h"

namespace agente {

class FinalizarMissaoApi : public ApiClient<FinalizarMissaoApi> {
public:
    static constexpr const char* kName = "FinalizarMissaoApi";
    static const ApiClientOptions& Options();

    std::string finalizarMissaoUrl = Url("/api/finalizar_missao.php");

    // POST auth_token, id_premio, token_sessao, the totals (the time with two decimals and a
    // point) and the answer log's eight slots as they are now (id_pergunta1, resposta_dada1, …).
    // The player's id is not sent. Neither token reaches the log.
    engine::Routine FinalizarMissao(int idUsuario, int idPremio, const std::string& tokenSessao,
                                    int respostasCertas, int pontosTotais, float tempoTotal,
                                    ApiDone<FinalizarMissaoResponse> onDone) const;

    // "95.25", "180.00": seconds with exactly two decimals, whatever the device's language, from
    // the same centiseconds the HUD and the summary show (TempoMissao).
    static std::string FormatarTempo(float seconds);
};

}  // namespace agente
