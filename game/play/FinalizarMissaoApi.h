// FinalizarMissaoApi: Sends a mission's result. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"
#include "game/play/FinalizarMissaoResponse.h"
#include "game/play/MissionPendingData.h"

namespace agente {

class FinalizarMissaoApi : public ApiClient<FinalizarMissaoApi> {
public:
    static constexpr const char* kName = "FinalizarMissaoApi";
    static const ApiClientOptions& Options();

    std::string finalizarMissaoUrl = Url("/api/finalizar_missao.php");

    // POST auth_token, the result's id_premio, token_sessao, totals (the time with two decimals
    // and a point) and its eight answer slots (id_pergunta1, resposta_dada1, …). The player's id
    // is not sent. Neither token reaches the log. A fair mission's record sends the first three
    // alone: the server closes the session, or answers the result it recorded.
    engine::Routine FinalizarMissao(const MissionPendingData& resultado,
                                    ApiDone<FinalizarMissaoResponse> onDone) const;

    // "95.25", "180.00": seconds with exactly two decimals, whatever the device's language, from
    // the same centiseconds the HUD and the summary show (TempoMissao).
    static std::string FormatarTempo(float seconds);
};

}  // namespace agente
