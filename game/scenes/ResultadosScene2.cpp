// The "ResultadosScene2" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/nav/SceneNames.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildResultadosScene2(engine::World& world) {
    BuildPlaceholderScene(world, SceneNames::kResultadosScene2, SceneNames::kResultadosScene);
}

}  // namespace agente
