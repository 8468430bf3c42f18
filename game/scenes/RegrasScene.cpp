// The "RegrasScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildRegrasScene(engine::World& world) {
    BuildPlaceholderScene(world, "RegrasScene", "JogarScene");
}

}  // namespace agente
