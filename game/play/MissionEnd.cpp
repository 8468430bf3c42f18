// The one clear sequence of a settled mission.
#include "game/play/MissionEnd.h"

#include "engine/scene/EngineServices.h"
#include "game/play/MissionAnswerLog.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionSessionRuntime.h"

namespace agente {

void MissionEnd::Forget(engine::EngineServices& services, Pending pending) {
    // Keep spares only the pending record. The session and the answer log go either way, so a kept
    // record must itself carry the token its delivery needs.
    if (pending == Pending::Clear) MissionPersistence::Clear(services.preferences);
    MissionSessionRuntime::Of(services).Clear(services.preferences);
    MissionAnswerLog::Of(services).Reset();
}

}  // namespace agente
