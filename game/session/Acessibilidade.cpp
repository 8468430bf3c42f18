// The accessibility choices in the preference store, and the marks of right and wrong answers.
#include "game/session/Acessibilidade.h"

#include <algorithm>

#include "engine/scene/EngineServices.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/TextScale.h"
#include "game/session/SessionStore.h"

namespace agente {

int Acessibilidade::TamanhoTexto() const {
    int v = prefs_.GetInt(SessionStore::kTamanhoTexto, 100);
    bool conhecido =
        std::find(kTamanhosTexto.begin(), kTamanhosTexto.end(), v) != kTamanhosTexto.end();
    return conhecido ? v : 100;
}

bool Acessibilidade::MovimentoReduzido() const {
    return prefs_.GetInt(SessionStore::kMovimentoReduzido, 0) == 1;
}

bool Acessibilidade::MarcadoresDaltonismo() const {
    return prefs_.GetInt(SessionStore::kMarcadoresDaltonismo, 0) == 1;
}

bool Acessibilidade::SetTamanhoTexto(int percent) {
    if (std::find(kTamanhosTexto.begin(), kTamanhosTexto.end(), percent) == kTamanhosTexto.end())
        return false;
    prefs_.SetInt(SessionStore::kTamanhoTexto, percent);
    prefs_.SaveOrLog();
    return true;
}

void Acessibilidade::SetMovimentoReduzido(bool on) {
    prefs_.SetInt(SessionStore::kMovimentoReduzido, on ? 1 : 0);
    prefs_.SaveOrLog();
}

void Acessibilidade::SetMarcadoresDaltonismo(bool on) {
    prefs_.SetInt(SessionStore::kMarcadoresDaltonismo, on ? 1 : 0);
    prefs_.SaveOrLog();
}

Acessibilidade::Marca Acessibilidade::MarcaResposta(bool certa, bool daltonismo) {
    // Green and red are the pair most colour-blind players confuse; sky blue and orange stay
    // apart for every common kind, and on the dark sky.
    if (daltonismo)
        return certa ? Marca{"✔", {0.34f, 0.71f, 0.91f, 1}} : Marca{"✘", {0.95f, 0.6f, 0.0f, 1}};
    return certa ? Marca{"✔", {0.3f, 0.95f, 0.45f, 1}} : Marca{"✘", {1, 0.35f, 0.3f, 1}};
}

void Acessibilidade::AplicarTamanhoTexto(engine::EngineServices& services) {
    engine::TextScale::Set(services,
                           float(Acessibilidade(services.preferences).TamanhoTexto()) / 100.0f);
}

}  // namespace agente
