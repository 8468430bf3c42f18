// Which prize the detail screen shows and where its back button leads: the process-wide id and
// the two preference keys its openers write (the mission card, and the results scene).
#pragma once

namespace agente {

class PremioDetalheContext {
public:
    PremioDetalheContext() = delete;

    static constexpr const char* kChaveId = "premio_detalhe_id";
    static constexpr const char* kChaveVoltarResultados = "premio_detalhe_voltar_resultados";

    // -1 until an opener sets it.
    static int SelectedPremioId;
};

}  // namespace agente
