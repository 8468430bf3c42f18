// The exit popup: asks before closing the app. The scene builders make its widgets
// (ExitPopupBuilder).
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
};

}  // namespace agente
