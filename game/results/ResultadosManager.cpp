// Back to the main menu.
#include "game/results/ResultadosManager.h"

#include "engine/scene/World.h"

namespace agente {

void ResultadosManager::VoltarAoMenu() {
    GetWorld().LoadScene(kMainMenuScene);
}

}  // namespace agente
