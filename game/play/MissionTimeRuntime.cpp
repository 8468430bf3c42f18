// The prize's official end time.
#include "game/play/MissionTimeRuntime.h"

#include "engine/core/WallClock.h"
#include "engine/storage/Preferences.h"
#include "engine/util/DateParse.h"
#include "engine/util/Text.h"

namespace agente {

// Keeps the official end both as stored text and as a parsed local time. MissaoTerminouAgora looks
// only at the parsed one, so Carregar must run before it can return true.
std::string MissionTimeRuntime::DataTerminoRaw;
std::optional<engine::LocalDateTime> MissionTimeRuntime::DataTermino;

void MissionTimeRuntime::Carregar(engine::Preferences& prefs) {
    DataTerminoRaw = prefs.GetString(kChaveDataTermino, "");
    // Both values are replaced on each load, so a blank key also wipes a date read earlier.
    DataTermino =
        engine::IsBlank(DataTerminoRaw) ? std::nullopt : engine::ParseLocalDateTime(DataTerminoRaw);
}

bool MissionTimeRuntime::MissaoTerminouAgora(const engine::WallClock& clock) {
    return DataTermino && clock.LocalNow() >= *DataTermino;
}

void MissionTimeRuntime::Limpar() {
    DataTerminoRaw.clear();
    DataTermino.reset();
}

}  // namespace agente
