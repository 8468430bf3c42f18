// The run's mission play, in the run state.
#include "game/play/MissionPlay.h"

#include "engine/scene/EngineServices.h"
#include "engine/scene/RunState.h"

namespace agente {

MissionPlay& MissionPlay::Of(engine::EngineServices& services) {
    return services.run.Get<MissionPlay>();
}

}  // namespace agente
