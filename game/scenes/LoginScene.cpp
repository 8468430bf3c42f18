// The "LoginScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildLoginScene(engine::World& world) {
    BuildPlaceholderScene(world, "LoginScene", "LoginScene");
}

}  // namespace agente
