// Finding the guard a world holds.
#include "game/net/AuthGuard.h"

#include "engine/scene/World.h"

namespace agente {

AuthGuard* AuthGuard::In(const engine::World& world) {
    return world.FindObjectOfType<AuthGuard>(true);
}

}  // namespace agente
