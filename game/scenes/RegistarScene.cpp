// The "RegistarScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildRegistarScene(engine::World& world) {
    BuildPlaceholderScene(world, "RegistarScene", "LoginScene");
}

}  // namespace agente
