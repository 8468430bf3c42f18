// Which result the detail screen shows: the run's values, with the chosen result also kept in
// the preference key "detalhe_selected_resultado_id" so the choice survives a restart.
#pragma once
#include <string_view>

namespace engine {
class Preferences;
struct EngineServices;
}  // namespace engine

namespace agente {

class DetalheResultadoContext {
public:
    static constexpr std::string_view kChaveResultadoId = "detalhe_selected_resultado_id";

    int SelectedPremioId = -1;
    int SelectedUserId = -1;
    int SelectedResultadoId = -1;  // 0 or less: none

    // The run's choice.
    static DetalheResultadoContext& Of(engine::EngineServices& services);

    void Clear();
    // Chooses result `idResultado`: the context and the key, saved.
    void Escolher(engine::Preferences& prefs, int idResultado);
    // The chosen result: the context's, or the key's when the context has none (-1 without).
    int ResultadoEscolhido(const engine::Preferences& prefs) const;
};

}  // namespace agente
