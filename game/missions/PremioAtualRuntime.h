// The current prize: the prize of the last mission started, as the mission card stored it in the
// preference store. Kept for the run, filled only by CarregarDasPreferencias.
#pragma once
#include <string>

namespace engine {
class Preferences;
struct EngineServices;
}  // namespace engine

namespace agente {

struct PremioModelDTO;

class PremioAtualRuntime {
public:
    static constexpr const char* kChaveId = "premio_atual_id";
    static constexpr const char* kChaveNome = "premio_atual_nome";
    static constexpr const char* kChaveCustoTokens = "premio_atual_custo_tokens";
    static constexpr const char* kChaveDataTermino = "premio_atual_data_termino";

    int PremioId = 0;
    std::string PremioNome;
    int PremioCustoTokens = 0;

    // The run's current prize.
    static PremioAtualRuntime& Of(engine::EngineServices& services);

    // Reads the three values from the preference store (0, "" and 0 when absent).
    void CarregarDasPreferencias(const engine::Preferences& prefs);
    // Writes the four keys for `premio` (the end date exactly as the server sent it) and saves
    // the store: the mission card does it once the server accepted a start.
    static void Guardar(engine::Preferences& prefs, const PremioModelDTO& premio);
};

}  // namespace agente
