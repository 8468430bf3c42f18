// The request id of a mission start that has no answer yet, kept on the device until one comes:
// sent again with the start, it lets the server recognise the same start however late (when it
// announces `id_pedido`), so a lost answer never costs the mission.
#pragma once
#include <string>

namespace engine {
class Preferences;
}

namespace agente {

class PedidoInicio {
public:
    PedidoInicio() = delete;

    static constexpr const char* kChave = "mission_start_pedido";

    // The id of the unanswered start of `idUsuario` for `idPremio`, or a new one stored (and
    // saved) for it, replacing one kept for another start.
    static std::string ObterOuCriar(engine::Preferences& prefs, int idUsuario, int idPremio);
    // Whether a start of `idUsuario` for `idPremio` is still waiting for its answer.
    static bool Pendente(const engine::Preferences& prefs, int idUsuario, int idPremio);
    // The start was answered: its id is dropped.
    static void Esquecer(engine::Preferences& prefs);
};

}  // namespace agente
