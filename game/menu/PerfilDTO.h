// The player's profile as the server sends it and as the profile screen saves it.
#pragma once
#include <optional>
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct PerfilDTO {
    int id_usuario = 0;
    std::string nome;
    std::string nickname;
    std::string email;
    std::string numero_contacto;
    int numero_tokens = 0;
    std::string data_nascimento;  // "yyyy-MM-dd"
    std::string sexo;
    std::string morada;
    std::string codigo_postal;
    std::string pais;
    std::string cidade;
    // "S" or "N"; absent when the server sent none (or null), which counts as "S".
    std::optional<std::string> subscrito;

    static constexpr auto Fields() {
        return engine::JsonFields(
            engine::Field("id_usuario", &PerfilDTO::id_usuario),
            engine::Field("nome", &PerfilDTO::nome),
            engine::Field("nickname", &PerfilDTO::nickname),
            engine::Field("email", &PerfilDTO::email),
            engine::Field("numero_contacto", &PerfilDTO::numero_contacto),
            engine::Field("numero_tokens", &PerfilDTO::numero_tokens),
            engine::Field("data_nascimento", &PerfilDTO::data_nascimento),
            engine::Field("sexo", &PerfilDTO::sexo), engine::Field("morada", &PerfilDTO::morada),
            engine::Field("codigo_postal", &PerfilDTO::codigo_postal),
            engine::Field("pais", &PerfilDTO::pais), engine::Field("cidade", &PerfilDTO::cidade),
            engine::Field("subscrito", &PerfilDTO::subscrito));
    }
};

}  // namespace agente
