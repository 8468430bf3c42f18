// The exit popup.
#include "game/menu/ExitPopupManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace agente {

// Shows and hides the popup through a handle that may be empty, when both calls do nothing;
// leaving the app is requested from the world.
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

}  // namespace agente
