// The "DetalheResultadoScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/nav/SceneNames.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildDetalheResultadoScene(engine::World& world) {
    BuildPlaceholderScene(world, SceneNames::kDetalheResultadoScene, SceneNames::kResultadosScene2);
}

}  // namespace agente
