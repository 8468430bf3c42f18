// The "DetalheResultadoScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildDetalheResultadoScene(engine::World& world) {
    BuildPlaceholderScene(world, "DetalheResultadoScene", "ResultadosScene2");
}

}  // namespace agente
