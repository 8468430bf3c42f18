// RegisterApi: Registers a new player. A server client of the request frame.
#pragma once
#include <string>

#include "game/account/RegisterResponse.h"
#include "game/net/ApiClient.h"

namespace agente {

class RegisterApi : public ApiClient<RegisterApi> {
public:
    static constexpr const char* kName = "RegisterApi";
    static const ApiClientOptions& Options();

    std::string registerUrl = Url("/api/register.php");

    // Creates an account: a form POST to registerUrl with the fields in the server's order. The
    // outcome passes through: (the record's ok, the record, msg), or the frame's failure texts.
    engine::Routine Register(const std::string& nome, const std::string& nickname,
                             const std::string& email, const std::string& password,
                             const std::string& numeroContacto, const std::string& dataNascimento,
                             const std::string& sexo, const std::string& morada,
                             const std::string& codigoPostal, const std::string& pais,
                             const std::string& cidade, ApiDone<RegisterResponse> onDone) const;
};

}  // namespace agente
