// The login endpoint's answer: the envelope, the player and the session token.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

// Holds the login answer, with Fields pairing each JSON key with its member for the mapper;
// LoginManager copies the values into the preferences.
struct LoginResponse {
    bool ok = false;
    std::string msg;
    // A value of 0 or less is not accepted as a player when a pending result is to be delivered.
    int id_usuario = 0;
    std::string nome;
    std::string nickname;
    std::string email;
    int numero_tokens = 0;
    std::string auth_token;
    // Kept as text; a blank value makes GuardarSessao delete the stored expiry.
    std::string sessao_expira_em;

    static constexpr auto Fields() {
        using R = LoginResponse;
        return engine::JsonFields(
            engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
            engine::Field("id_usuario", &R::id_usuario), engine::Field("nome", &R::nome),
            engine::Field("nickname", &R::nickname), engine::Field("email", &R::email),
            engine::Field("numero_tokens", &R::numero_tokens),
            engine::Field("auth_token", &R::auth_token),
            engine::Field("sessao_expira_em", &R::sessao_expira_em));
    }
};

}  // namespace agente
