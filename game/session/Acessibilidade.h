// The player's accessibility choices, kept in the preference store under SessionStore's keys:
// the text size (100, 125 or 150 %), reduced motion and colour-blind-safe markers. Every screen
// that honours one reads it here, and only the settings screen writes them. The marks of a right
// and a wrong answer live here too: a shape always (✔, ✘), in colours a colour-blind player tells
// apart when the markers are on.
#pragma once
#include <array>

#include "engine/math/Color.h"

namespace engine {
class Preferences;
struct EngineServices;
}  // namespace engine

namespace agente {

class Acessibilidade {
public:
    static constexpr std::array<int, 3> kTamanhosTexto = {100, 125, 150};

    struct Marca {
        const char* simbolo;
        engine::Color cor;
    };

    explicit Acessibilidade(engine::Preferences& prefs) : prefs_(prefs) {}

    // The stored size; a missing or unknown value reads as 100.
    int TamanhoTexto() const;
    bool MovimentoReduzido() const;
    bool MarcadoresDaltonismo() const;
    // Each stores the choice and saves; a size not in kTamanhosTexto is refused (false).
    bool SetTamanhoTexto(int percent);
    void SetMovimentoReduzido(bool on);
    void SetMarcadoresDaltonismo(bool on);

    // The mark of a right or a wrong answer under the stored choice.
    Marca MarcaResposta(bool certa) const { return MarcaResposta(certa, MarcadoresDaltonismo()); }
    static Marca MarcaResposta(bool certa, bool daltonismo);

    // Puts the stored text size in force for the run: every label, field and list is measured
    // and drawn at it from the next layout on.
    static void AplicarTamanhoTexto(engine::EngineServices& services);

private:
    engine::Preferences& prefs_;
};

}  // namespace agente
