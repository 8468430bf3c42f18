// TentativasGratisApi: Reads today's free training attempts. A server client of the request frame.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"
#include "game/net/ApiClient.h"

namespace agente {

class TentativasGratisApi : public ApiClient<TentativasGratisApi> {
public:
    // Today's counters of one free prize for the player the token names.
    struct TentativasGratisResponse {
        bool ok = false;
        std::string msg;
        int id_premio = 0;
        int id_usuario = 0;
        int tentativas_usadas = 0;
        int tentativas_restantes = 0;
        int limite_tentativas_diarias = 0;
        std::string data_ref;
        std::string erro;

        static constexpr auto Fields() {
            using R = TentativasGratisResponse;
            using engine::Field;
            return engine::JsonFields(
                Field("ok", &R::ok), Field("msg", &R::msg), Field("id_premio", &R::id_premio),
                Field("id_usuario", &R::id_usuario),
                Field("tentativas_usadas", &R::tentativas_usadas),
                Field("tentativas_restantes", &R::tentativas_restantes),
                Field("limite_tentativas_diarias", &R::limite_tentativas_diarias),
                Field("data_ref", &R::data_ref), Field("erro", &R::erro));
        }
    };

    static constexpr const char* kName = "TentativasGratisApi";
    static const ApiClientOptions& Options();

    std::string tentativasUrl = Url("/api/get_tentativas_gratis.php");

    // POST id_premio with the token as a bearer header; without a stored token it fails at once
    // with "Sessão inválida." and sends nothing. The server's ok is the outcome. Logs nothing.
    engine::Routine GetTentativas(int idPremio, ApiDone<TentativasGratisResponse> callback) const;
};

}  // namespace agente
