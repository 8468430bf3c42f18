// The game program: options, settings, and the frame loop.
#include "app/AgenteApp.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace agente {

int RunAgente(int, char**) {
    engine::World world;
    engine::Log::Info("[agente] " AGENTE_VERSION);
    return 0;
}

}  // namespace agente
