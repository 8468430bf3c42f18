// The run's flags, in the run's mission play.
#include "game/play/MissionState.h"

#include "game/play/MissionPlay.h"

namespace agente {

MissionState& MissionState::Of(engine::EngineServices& services) {
    return MissionPlay::Of(services).state;
}

}  // namespace agente
