// The current mission session (token, prize, player), mirrored in the preference store so it
// survives a restart of the app. The session token is a secret: its key holds a marker and the
// token lives in the protected credential store.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Preferences;
struct EngineServices;
}  // namespace engine

namespace agente {

class MissionSessionRuntime {
public:
    static constexpr std::string_view kChaveTokenSessao = "mission_runtime_token_sessao";
    static constexpr std::string_view kChaveIdPremio = "mission_runtime_id_premio";
    static constexpr std::string_view kChaveIdUsuario = "mission_runtime_id_usuario";

    // The run's session.
    static MissionSessionRuntime& Of(engine::EngineServices& services);

    // "" when there is none, never null.
    std::string TokenSessao;
    int32_t IdPremio = 0;
    int32_t IdUsuario = 0;

    // The first call in a run reads the three keys ("" and 0 when absent); later calls do
    // nothing.
    void EnsureLoaded(engine::Preferences& prefs);
    // Stores the three values, writes the keys and saves at once.
    void Set(engine::Preferences& prefs, int32_t idUsuario, int32_t idPremio,
             std::string_view tokenSessao);
    // After EnsureLoaded: both ids above 0 and a token that is not blank.
    bool HasActiveSession(engine::Preferences& prefs);
    // Empties the fields, deletes the three keys and saves.
    void Clear(engine::Preferences& prefs);

private:
    bool loaded_ = false;
};

}  // namespace agente
