// The prize's official end time.
#include "game/play/MissionTimeRuntime.h"

#include "engine/core/WallClock.h"
#include "engine/storage/Preferences.h"
#include "engine/util/DateParse.h"
#include "engine/util/Text.h"
#include "game/play/MissionPlay.h"

namespace agente {

// Keeps the prize's stored end date both as text and as a parsed value; the end check compares the
// local clock with the parsed one, so a date changed in the preferences counts after the next
// Carregar.
MissionTimeRuntime& MissionTimeRuntime::Of(engine::EngineServices& services) {
    return MissionPlay::Of(services).time;
}

void MissionTimeRuntime::Carregar(engine::Preferences& prefs) {
    DataTerminoRaw = prefs.GetString(kChaveDataTermino, "");
    // Overwritten on each load, so a blank date also drops the earlier reading.
    DataTermino =
        engine::IsBlank(DataTerminoRaw) ? std::nullopt : engine::ParseLocalDateTime(DataTerminoRaw);
}

bool MissionTimeRuntime::MissaoTerminouAgora(const engine::WallClock& clock) const {
    return DataTermino && clock.LocalNow() >= *DataTermino;
}

void MissionTimeRuntime::Limpar() {
    DataTerminoRaw.clear();
    DataTermino.reset();
}

}  // namespace agente
