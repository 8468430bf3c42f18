// The "MainMenuScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildMainMenuScene(engine::World& world) {
    BuildPlaceholderScene(world, "MainMenuScene", "LoginScene");
}

}  // namespace agente
