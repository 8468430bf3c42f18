// IniciarMissaoApi: Opens a mission session on the server. A server client of the request frame.
#pragma once
#include <string>
#include <string_view>

#include "game/net/ApiClient.h"
#include "game/play/IniciarMissaoResponse.h"

namespace engine {
class Settings;
}

namespace agente {

class IniciarMissaoApi : public ApiClient<IniciarMissaoApi> {
public:
    static constexpr const char* kName = "IniciarMissaoApi";
    static constexpr std::string_view kMotivoSessaoAntiga =
        "Sessão antiga cancelada automaticamente antes de iniciar nova missão.";
    static const ApiClientOptions& Options();
    // Well under the server's five seconds in which a start sent again without its request id
    // still gets the session the first one opened.
    static constexpr double kTempoLimiteSegundos = 3.0;

    std::string iniciarMissaoUrl = Url("/api/iniciar_missao.php");

    // A session still recorded on the device is cancelled first (a failed cancel is only
    // logged); then POST auth_token, id_premio and origem_inicio. The player is known by the
    // token alone: `idUsuario` is not sent. The caller stores the new session on success.
    // When the server announces `id_pedido`, the start also carries the id it keeps for this
    // player and prize until an answer is read (PedidoInicio), and a start left without an
    // answer is sent once more with it.
    engine::Routine IniciarMissao(int idUsuario, int idPremio,
                                  ApiDone<IniciarMissaoResponse> onDone);

    // The word that names this client's platform to the server ("Linux", "Android", …).
    static std::string OrigemInicio(const engine::Settings& settings);
};

}  // namespace agente
