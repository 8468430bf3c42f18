// The "ResultadosScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/nav/SceneNames.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildResultadosScene(engine::World& world) {
    BuildPlaceholderScene(world, SceneNames::kResultadosScene, SceneNames::kMainMenuScene);
}

}  // namespace agente
