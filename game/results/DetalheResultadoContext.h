// Which result the detail screen shows: process-wide values, with the chosen result also kept in
// the preference key "detalhe_selected_resultado_id" so the choice survives a restart.
#pragma once
#include <string_view>

namespace engine {
class Preferences;
}

namespace agente {

class DetalheResultadoContext {
public:
    DetalheResultadoContext() = delete;

    static constexpr std::string_view kChaveResultadoId = "detalhe_selected_resultado_id";

    static int SelectedPremioId;     // starts -1
    static int SelectedUserId;       // starts -1
    static int SelectedResultadoId;  // starts -1; 0 or less: none

    static void Clear();
    // Chooses result `idResultado`: the context and the key, saved.
    static void Escolher(engine::Preferences& prefs, int idResultado);
    // The chosen result: the context's, or the key's when the context has none (-1 without).
    static int ResultadoEscolhido(const engine::Preferences& prefs);
};

}  // namespace agente
