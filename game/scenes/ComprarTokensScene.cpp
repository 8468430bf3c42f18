// The "ComprarTokensScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildComprarTokensScene(engine::World& world) {
    BuildPlaceholderScene(world, "ComprarTokensScene", "MainMenuScene");
}

}  // namespace agente
