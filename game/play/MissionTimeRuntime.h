// The prize's official end, read from the current prize's end date: once the device's local clock
// reaches it, a running mission no longer counts.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/LocalDateTime.h"
#include "game/missions/PremioAtualRuntime.h"

namespace engine {
class Preferences;
class WallClock;
struct EngineServices;
}  // namespace engine

namespace agente {

class MissionTimeRuntime {
public:
    static constexpr std::string_view kChaveDataTermino = PremioAtualRuntime::kChaveDataTermino;

    // The text as stored ("" when none) and its reading (none when empty or unreadable).
    std::string DataTerminoRaw;
    std::optional<engine::LocalDateTime> DataTermino;

    // The run's end time.
    static MissionTimeRuntime& Of(engine::EngineServices& services);

    void Carregar(engine::Preferences& prefs);
    // False without an official end; true once the local clock is at or past it.
    bool MissaoTerminouAgora(const engine::WallClock& clock) const;
    void Limpar();
};

}  // namespace agente
