// Builds the exit feature of a screen: the button that opens the popup, the hidden popup and its
// controller (ExitPopupManager).
#pragma once

namespace engine {
class GameObject;
}

namespace agente {

class ExitPopupManager;

class ExitPopupBuilder {
public:
    // An "Sair do jogo" button added to `column` (when given), the hidden popup over `root`
    // ("Sair" and "Cancelar"), and the controller on `root`, which it returns.
    static ExitPopupManager* AddTo(engine::GameObject* root, engine::GameObject* column);
};

}  // namespace agente
