// The "TermosScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildTermosScene(engine::World& world) {
    BuildPlaceholderScene(world, "TermosScene", "RegistarScene");
}

}  // namespace agente
