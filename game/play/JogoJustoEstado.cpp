// The run's fair mission, in the run's mission play.
#include "game/play/JogoJustoEstado.h"

#include "game/play/MissionPlay.h"

namespace agente {

JogoJustoEstado& JogoJustoEstado::Of(engine::EngineServices& services) {
    return MissionPlay::Of(services).jogoJusto;
}

}  // namespace agente
