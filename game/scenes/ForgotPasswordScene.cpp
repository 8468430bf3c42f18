// The "ForgotPasswordScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildForgotPasswordScene(engine::World& world) {
    BuildPlaceholderScene(world, "ForgotPasswordScene", "LoginScene");
}

}  // namespace agente
