// The one clear sequence of a settled mission.
#include "game/play/MissionEnd.h"

#include "game/play/MissionAnswerLog.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionSessionRuntime.h"

namespace agente {

void MissionEnd::Forget(engine::Preferences& prefs, Pending pending) {
    if (pending == Pending::Clear) MissionPersistence::Clear(prefs);
    MissionSessionRuntime::Clear(prefs);
    MissionAnswerLog::Reset();
}

}  // namespace agente
