// A results row's button.
#include "game/results/ResultadoLinhaButton.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace agente {

// Fills an unset button and label from the row's children, then wires clicks to the detail scene
// on request.
void ResultadoLinhaButton::Awake() {
    if (!button) button = GetGameObject().GetComponentInChildren<engine::Button>(true);
    if (!texto) texto = GetGameObject().GetComponentInChildren<engine::Text>(true);
}

void ResultadoLinhaButton::SetupOnClickAbrirDetalhe() {
    // Replacing keeps repeated setups from stacking scene loads.
    if (auto* b = button.Get())
        b->onClick.ReplaceListeners([this] { GetWorld().LoadScene(kDetalheScene); });
}

}  // namespace agente
