// CancelarMissaoApi: Cancels an open mission session. A server client of the request frame.
#pragma once
#include <string>
#include <string_view>

#include "game/net/ApiClient.h"
#include "game/play/CancelarMissaoResponse.h"

namespace agente {

class CancelarMissaoApi : public ApiClient<CancelarMissaoApi> {
public:
    static constexpr const char* kName = "CancelarMissaoApi";
    static constexpr std::string_view kMotivoPadrao = "Sessão abandonada.";
    static const ApiClientOptions& Options();

    std::string cancelarMissaoUrl = Url("/api/cancelar_missao.php");

    // POST auth_token, token_sessao and motivo ("Sessão abandonada." when blank). Without a
    // login token or a session token nothing is sent: (false, none, "Sessão local inválida.").
    // The server's ok alone decides; an auth error is a refusal like any other.
    engine::Routine CancelarMissao(const std::string& tokenSessao, const std::string& motivo,
                                   ApiDone<CancelarMissaoResponse> onDone) const;
};

}  // namespace agente
