// The "JogarScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/nav/SceneNames.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildJogarScene(engine::World& world) {
    BuildPlaceholderScene(world, SceneNames::kJogarScene, SceneNames::kMainMenuScene);
}

}  // namespace agente
