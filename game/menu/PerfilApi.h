// PerfilApi: Reads and saves the player's profile and password. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class PerfilApi : public ApiClient<PerfilApi> {
public:
    static constexpr const char* kName = "PerfilApi";
    static const ApiClientOptions& Options();

    std::string getPerfilUrl = Url("/api/get_perfil.php");
    std::string updatePerfilUrl = Url("/api/update_perfil.php");
    std::string updatePasswordUrl = Url("/api/update_password.php");
};

}  // namespace agente
