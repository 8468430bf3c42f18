// The prize's official end, read from the current prize's end date: once the device's local clock
// reaches it, a running mission no longer counts. Process-wide plain state.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/LocalDateTime.h"
#include "game/missions/PremioAtualRuntime.h"

namespace engine {
class Preferences;
class WallClock;
}  // namespace engine

namespace agente {

class MissionTimeRuntime {
public:
    MissionTimeRuntime() = delete;

    static constexpr std::string_view kChaveDataTermino = PremioAtualRuntime::kChaveDataTermino;

    // The text as stored ("" when none) and its reading (none when empty or unreadable).
    static std::string DataTerminoRaw;
    static std::optional<engine::LocalDateTime> DataTermino;

    static void Carregar(engine::Preferences& prefs);
    // False without an official end; true once the local clock is at or past it.
    static bool MissaoTerminouAgora(const engine::WallClock& clock);
    static void Limpar();
};

}  // namespace agente
