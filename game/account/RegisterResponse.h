// The registration answer: the envelope and the echo of the new account.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

// Carries the server's reply to a registration, with Fields() tying each member to its JSON key.
// The record starts with ok false, so one that was never filled in reads as a refusal.
struct RegisterResponse {
    bool ok = false;
    std::string msg;
    int id_usuario = 0;
    std::string nome;
    std::string nickname;
    std::string email;
    int numero_tokens = 0;

    // The strings are the server's key names, so renaming a member must leave its string
    // unchanged.
    static constexpr auto Fields() {
        return engine::JsonFields(engine::Field("ok", &RegisterResponse::ok),
                                  engine::Field("msg", &RegisterResponse::msg),
                                  engine::Field("id_usuario", &RegisterResponse::id_usuario),
                                  engine::Field("nome", &RegisterResponse::nome),
                                  engine::Field("nickname", &RegisterResponse::nickname),
                                  engine::Field("email", &RegisterResponse::email),
                                  engine::Field("numero_tokens", &RegisterResponse::numero_tokens));
    }
};

}  // namespace agente
