// The thumbnail's tap.
#include "game/missions/ThumbClickHandler.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/missions/DetalhesPremioManager.h"

namespace agente {

// Ties a button to one picture number and passes its taps to the detail manager. Configurar can
// run again on the same object, because it removes the button's earlier listeners before adding
// its own.
void ThumbClickHandler::Configurar(DetalhesPremioManager* manager, int idx) {
    controller = manager;
    index = idx;
    auto* b = GetGameObject().GetComponent<engine::Button>();
    if (!b) b = GetGameObject().AddComponent<engine::Button>();
    b->onClick.RemoveAllListeners();
    // The handle lets a tap do nothing once this handler is gone.
    engine::Handle<ThumbClickHandler> self(this);
    b->onClick.AddListener([self] {
        if (auto* h = self.Get()) h->OnClick();
    });
}

void ThumbClickHandler::OnClick() {
    if (auto* c = controller.Get()) c->MostrarImagem(index);
}

}  // namespace agente
