// The "SampleScene" scene (a placeholder until it is built).
#include "engine/scene/World.h"
#include "game/scenes/PlaceholderScene.h"
#include "game/scenes/SceneBuilders.h"

namespace agente {

void BuildSampleScene(engine::World& world) {
    BuildPlaceholderScene(world, "SampleScene", "JogarScene");
}

}  // namespace agente
