// Which prize the detail screen shows and where its back button leads: the run's id, written
// together with two preference keys by its openers (the mission card, and the results scene), so
// the choice survives a restart of the app.
#pragma once

namespace engine {
class Preferences;
struct EngineServices;
}  // namespace engine

namespace agente {

struct PremioDetalheContext {
    static constexpr const char* kChaveId = "premio_detalhe_id";
    static constexpr const char* kChaveVoltarResultados = "premio_detalhe_voltar_resultados";

    // -1 until an opener sets it.
    int SelectedPremioId = -1;

    // The run's selection.
    static PremioDetalheContext& Of(engine::EngineServices& services);

    // The hand-over: sets the id, writes both keys and saves. `voltarResultados`: the back
    // button leads to the ranking rather than to the mission list.
    void Definir(engine::Preferences& prefs, int premioId, bool voltarResultados);
    // The prize to show: the run's id, or the key's when a restart lost it (0 or less: none).
    int Resolver(const engine::Preferences& prefs) const;
    // Whether the back button leads to the ranking.
    static bool VoltarResultados(const engine::Preferences& prefs);
};

}  // namespace agente
