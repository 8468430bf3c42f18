// The "ResultadosScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildResultadosScene(engine::World& world) {
    BuildPlaceholderScene(world, "ResultadosScene", "MainMenuScene");
}

}  // namespace agente
