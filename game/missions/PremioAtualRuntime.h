// The current prize: the prize of the last mission started, as the mission card stored it in the
// preference store. Plain static state, filled only by CarregarDasPreferencias.
#pragma once
#include <string>

namespace engine {
class Preferences;
}

namespace agente {

struct PremioModelDTO;

class PremioAtualRuntime {
public:
    PremioAtualRuntime() = delete;

    static constexpr const char* kChaveId = "premio_atual_id";
    static constexpr const char* kChaveNome = "premio_atual_nome";
    static constexpr const char* kChaveCustoTokens = "premio_atual_custo_tokens";
    static constexpr const char* kChaveDataTermino = "premio_atual_data_termino";

    static int PremioId;
    static std::string PremioNome;
    static int PremioCustoTokens;

    // Reads the three values from the preference store (0, "" and 0 when absent).
    static void CarregarDasPreferencias(const engine::Preferences& prefs);
    // Writes the four keys for `premio` (the end date exactly as the server sent it) and saves
    // the store: the mission card does it once the server accepted a start.
    static void Guardar(engine::Preferences& prefs, const PremioModelDTO& premio);
};

}  // namespace agente
