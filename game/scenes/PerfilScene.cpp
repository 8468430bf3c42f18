// The "PerfilScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildPerfilScene(engine::World& world) {
    BuildPlaceholderScene(world, "PerfilScene", "MainMenuScene");
}

}  // namespace agente
