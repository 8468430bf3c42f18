// The app configuration request shared by the main menu and the token shop: a plain GET made by
// the scene controller itself (no server client, no token, no URL line), logged with the
// caller's own prefix; it reports the answer only when it is a record with ok true.
#pragma once
#include <functional>
#include <string>

#include "engine/async/Routine.h"
#include "game/menu/ConfiguracaoAppResponse.h"

namespace engine {
class World;
}

namespace agente {

class ConfiguracaoApp {
public:
    // The caller's log texts: "[MainMenuManager] " and the parse failure's lead-in.
    struct LogTexts {
        std::string prefixo;
        std::string erroJson;  // e.g. "Erro a interpretar JSON: "
    };

    // The endpoint's path, resolved with the run's settings when it is sent (its own setting, or
    // base URL + "/api/get_configuracao_app.php").
    static std::string UrlPadrao();

    // Sends the GET with `world`'s services and waits for it. Failures are warnings in the log
    // only; `onOk` runs once with the record when the answer is a record whose ok is true.
    static engine::Routine Carregar(engine::World& world, std::string url, LogTexts textos,
                                    std::function<void(const ConfiguracaoAppResponse&)> onOk);

    // `manutencao` trimmed and upper-cased; "N" when absent or blank.
    static std::string Manutencao(const ConfiguracaoAppResponse& config);
    static bool EmManutencao(const ConfiguracaoAppResponse& config) {
        return Manutencao(config) == "S";
    }
};

}  // namespace agente
