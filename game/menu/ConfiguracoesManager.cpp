// The settings screen.
#include "game/menu/ConfiguracoesManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/nav/SceneNames.h"
#include "game/session/Acessibilidade.h"

namespace agente {

// Fills the toggles from the stored choices, then writes each change straight back to the
// preferences, so leaving needs no save step. Every handler builds its own Acessibilidade over the
// same preferences; this component keeps no copy of a choice. A widget that is missing is skipped
// and the others still work.
void ConfiguracoesManager::Start() {
    Acessibilidade escolhas(Services().preferences);
    const int tamanho = escolhas.TamanhoTexto();
    for (size_t i = 0; i < toggleTamanho.size(); ++i) {
        engine::Toggle* t = toggleTamanho[i].Get();
        if (!t) continue;
        const int percent = Acessibilidade::kTamanhosTexto[i];
        // Silent, so showing the stored size doesn't count as a choice: with 125 stored, only the
        // 125 toggle is set on.
        t->SetIsOnWithoutNotify(percent == tamanho);
        t->onValueChanged.ReplaceListeners([this, percent](bool on) {
            // Going from 100 to 150 also turns the 100 toggle off; ignoring that change stores
            // just the new size.
            if (on) EscolherTamanho(percent);
        });
    }
    if (auto* t = toggleMovimentoReduzido.Get()) {
        t->SetIsOnWithoutNotify(escolhas.MovimentoReduzido());
        t->onValueChanged.ReplaceListeners([this](bool on) { DefinirMovimentoReduzido(on); });
    }
    if (auto* t = toggleMarcadores.Get()) {
        t->SetIsOnWithoutNotify(escolhas.MarcadoresDaltonismo());
        t->onValueChanged.ReplaceListeners([this](bool on) { DefinirMarcadores(on); });
    }
    if (auto* b = btnVoltar.Get())
        b->onClick.ReplaceListeners([this] { GetWorld().LoadScene(SceneNames::kMainMenuScene); });
}

void ConfiguracoesManager::EscolherTamanho(int percent) {
    // When the setter returns false, the size is neither applied nor logged.
    if (!Acessibilidade(Services().preferences).SetTamanhoTexto(percent)) return;
    Acessibilidade::AplicarTamanhoTexto(Services());
    engine::Log::Info("[ConfiguracoesManager] tamanho do texto: " + std::to_string(percent) + "%");
}

void ConfiguracoesManager::DefinirMovimentoReduzido(bool on) {
    Acessibilidade(Services().preferences).SetMovimentoReduzido(on);
    engine::Log::Info(std::string("[ConfiguracoesManager] movimento reduzido: ") +
                      (on ? "sim" : "não"));
}

void ConfiguracoesManager::DefinirMarcadores(bool on) {
    Acessibilidade(Services().preferences).SetMarcadoresDaltonismo(on);
    engine::Log::Info(std::string("[ConfiguracoesManager] marcadores para daltonismo: ") +
                      (on ? "sim" : "não"));
}

}  // namespace agente
