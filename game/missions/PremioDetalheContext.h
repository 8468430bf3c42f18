// Which prize the detail screen shows and where its back button leads: the run's id and the two
// preference keys its openers write (the mission card, and the results scene).
#pragma once

namespace engine {
struct EngineServices;
}

namespace agente {

struct PremioDetalheContext {
    static constexpr const char* kChaveId = "premio_detalhe_id";
    static constexpr const char* kChaveVoltarResultados = "premio_detalhe_voltar_resultados";

    // -1 until an opener sets it.
    int SelectedPremioId = -1;

    // The run's selection.
    static PremioDetalheContext& Of(engine::EngineServices& services);
};

}  // namespace agente
