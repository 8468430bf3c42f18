// The close button's exit popup.
#include "game/scenes/ExitPopupOnClose.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/menu/ExitPopupManager.h"
#include "game/scenes/ExitPopupBuilder.h"

namespace agente {

// Answers a close request with an exit popup. It reuses the world's ExitPopupManager if that has a
// popup, or else has one built over the canvas; returning true keeps the app open while the player
// decides.
bool ExitPopupOnClose::OnCloseRequested() {
    engine::World& world = GetWorld();
    ExitPopupManager* manager = world.FindObjectOfType<ExitPopupManager>();
    if (!manager || !manager->popup) {
        engine::Canvas* canvas = world.FindObjectOfType<engine::Canvas>();
        if (!canvas) return false;  // nothing to ask on: the app closes
        // The null column means no "Sair do jogo" button is added to the screen.
        manager = ExitPopupBuilder::AddTo(&canvas->GetGameObject(), nullptr);
    }
    manager->AbrirPopup();
    return true;
}

void PlaceExitPopupOnClose(engine::World& world) {
    // Makes repeated calls harmless: a second kept object would answer the same close request
    // again.
    if (world.FindObjectOfType<ExitPopupOnClose>(true)) return;
    engine::GameObject* o = world.CreateObject(ExitPopupOnClose::kName);
    o->AddComponent<ExitPopupOnClose>();
    world.KeepAcrossScenes(o);
}

}  // namespace agente
