// The exit popup.
#include "game/menu/ExitPopupManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/SceneStyle.h"

namespace agente {

void ExitPopupManager::AbrirPopup() {
    if (auto* p = popup.Get()) p->SetActive(true);
}

void ExitPopupManager::FecharPopup() {
    if (auto* p = popup.Get()) p->SetActive(false);
}

void ExitPopupManager::SairDoJogo() {
    engine::Log::Info("A sair da aplicação...");
    GetWorld().RequestQuit();
}

ExitPopupManager* ExitPopupManager::AddTo(engine::GameObject* root, engine::GameObject* column) {
    engine::GameObject* panel = nullptr;
    engine::GameObject* p = SceneStyle::AddPopup(root, "PopupSair", &panel);
    engine::Text* title = SceneStyle::AddHeading(panel, "txtTituloSair", "Sair do jogo");
    title->alignment = engine::Alignment::MiddleCenter;
    engine::Text* text = SceneStyle::AddParagraph(panel, "txtPerguntaSair",
                                                  "Tem a certeza de que quer sair do jogo?");
    text->alignment = engine::Alignment::MiddleCenter;
    engine::Button* sair = SceneStyle::AddPrimaryButton(panel, "btnConfirmarSair", "Sair");
    engine::Button* cancelar = SceneStyle::AddSecondaryButton(panel, "btnCancelarSair", "Cancelar");

    auto* manager = root->AddComponent<ExitPopupManager>();
    manager->popup = p;
    engine::Handle<ExitPopupManager> self(manager);
    sair->onClick.AddListener([self] {
        if (auto* m = self.Get()) m->SairDoJogo();
    });
    cancelar->onClick.AddListener([self] {
        if (auto* m = self.Get()) m->FecharPopup();
    });
    if (column) {
        engine::Button* abrir = SceneStyle::AddLinkButton(column, "btnSair", "Sair do jogo");
        abrir->onClick.AddListener([self] {
            if (auto* m = self.Get()) m->AbrirPopup();
        });
    }
    return manager;
}

}  // namespace agente
