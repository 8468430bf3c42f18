// The exit popup: asks before closing the app.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace agente {

class ExitPopupManager : public engine::Component {
public:
    engine::Handle<engine::GameObject> popup;

    void AbrirPopup();
    void FecharPopup();
    // Logs "A sair da aplicação..." and closes the app.
    void SairDoJogo();

    // The whole exit feature for a screen: an "Sair do jogo" button added to `column`, the
    // hidden popup over `root` ("Sair" and "Cancelar"), and this component. Returns it.
    static ExitPopupManager* AddTo(engine::GameObject* root, engine::GameObject* column);
};

}  // namespace agente
