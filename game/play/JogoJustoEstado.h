// What the run keeps of a fair mission while it is played: whether the mission speaks fair play,
// its GO on the server's clock, how far the server's clock is from the run's, the UFO to fly to
// now and, once the server has closed the session, its result. Reset by the gameplay bootstrap.
#pragma once
#include <cstdint>
#include <optional>

#include "game/play/FinalizarMissaoResponse.h"
#include "game/play/JogoJustoUfo.h"

namespace engine {
struct EngineServices;
}

namespace agente {

struct JogoJustoEstado {
    bool ativa = false;
    std::optional<int64_t> goMs;
    // The server's clock less the run's, measured when GO was answered.
    int64_t desvioMs = 0;
    std::optional<JogoJustoUfo> ufo;
    // The answers the server has counted, as its answers to them said.
    int32_t respondidas = 0;
    std::optional<FinalizarMissaoResponse> resultado;

    // The run's fair mission.
    static JogoJustoEstado& Of(engine::EngineServices& services);
};

}  // namespace agente
