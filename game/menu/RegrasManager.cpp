// The rules screen.
#include "game/menu/RegrasManager.h"

#include "engine/scene/World.h"

namespace agente {

void RegrasManager::Voltar() {
    GetWorld().LoadScene("JogarScene");
}

}  // namespace agente
