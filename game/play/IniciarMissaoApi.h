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

    std::string iniciarMissaoUrl = Url("/api/iniciar_missao.php");

    // A session still recorded on the device is cancelled first (a failed cancel is only
    // logged); then POST auth_token, id_premio and origem_inicio. The player is known by the
    // token alone: `idUsuario` is not sent. The caller stores the new session on success.
    engine::Routine IniciarMissao(int idUsuario, int idPremio,
                                  ApiDone<IniciarMissaoResponse> onDone);

    // The word that names this client's platform to the server ("Linux", "Android", …).
    static std::string OrigemInicio(const engine::Settings& settings);
};

}  // namespace agente
