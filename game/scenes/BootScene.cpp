// The "BootScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildBootScene(engine::World& world) {
    CreateBootKeptObjects(world);
    BuildPlaceholderScene(world, "BootScene", "LoginScene");
}

}  // namespace agente
