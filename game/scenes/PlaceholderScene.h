// A stand-in for a scene that is not built yet: it says so on screen and offers a way back.
#pragma once
#include <string>

namespace engine {
class World;
}

namespace agente {

void BuildPlaceholderScene(engine::World& world, const std::string& sceneName,
                           const std::string& backScene);

}  // namespace agente
