// The exit popup's widgets and their wiring to its controller.
#include "game/scenes/ExitPopupBuilder.h"

#include "engine/scene/GameObject.h"
#include "game/menu/ExitPopupManager.h"
#include "game/scenes/SceneStyle.h"

namespace agente {

// Adds the popup's title, question and two buttons to `root`, then places the controller on `root`
// itself and gives it the popup object. The button listeners hold a handle to the controller and
// look it up at click time, so a click does nothing once the controller is gone. `column` may be
// null: the popup is still built, and the caller can open it through the returned controller.
ExitPopupManager* ExitPopupBuilder::AddTo(engine::GameObject* root, engine::GameObject* column) {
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
    // Copied by value into the listeners, which outlive this call.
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
