// PerfilApi: Reads and saves the player's profile and password. A server client of the request
// frame.
#pragma once
#include <string>

#include "game/menu/PerfilDTO.h"
#include "game/net/ApiClient.h"

namespace agente {

class PerfilApi : public ApiClient<PerfilApi> {
public:
    static constexpr const char* kName = "PerfilApi";
    static const ApiClientOptions& Options();

    std::string getPerfilUrl = Url("/api/get_perfil.php");
    std::string updatePerfilUrl = Url("/api/update_perfil.php");
    std::string updatePasswordUrl = Url("/api/update_password.php");

    // GET getPerfilUrl with the token in the Authorization header: (true, the profile, msg)
    // when ok, (false, absent, msg) otherwise. The server finds the player from the token.
    engine::Routine GetPerfil(ApiDone<PerfilDTO> onDone) const;
    // POST updatePerfilUrl with the token and the profile's fields in the server's order.
    engine::Routine UpdatePerfil(const PerfilDTO& perfil, ApiStatusDone onDone) const;
    // POST updatePasswordUrl with the token, the current password and the new one.
    engine::Routine UpdatePassword(const std::string& passwordAtual,
                                   const std::string& novaPassword, ApiStatusDone onDone) const;
};

}  // namespace agente
