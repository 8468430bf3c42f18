// The rules screen.
#include "game/menu/RegrasManager.h"

#include "engine/scene/World.h"
#include "game/nav/SceneNames.h"

namespace agente {

void RegrasManager::Voltar() {
    GetWorld().LoadScene(SceneNames::kJogarScene);
}

}  // namespace agente
