// The current mission session (token, prize, player), mirrored in the preference store so it
// survives a restart of the app. Process-wide plain state. The session token is a secret: its
// key holds a marker and the token lives in the protected credential store.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Preferences;
}

namespace agente {

class MissionSessionRuntime {
public:
    MissionSessionRuntime() = delete;

    static constexpr std::string_view kChaveTokenSessao = "mission_runtime_token_sessao";
    static constexpr std::string_view kChaveIdPremio = "mission_runtime_id_premio";
    static constexpr std::string_view kChaveIdUsuario = "mission_runtime_id_usuario";

    // "" when there is none, never null.
    static std::string TokenSessao;
    static int32_t IdPremio;
    static int32_t IdUsuario;

    // The first call in a process reads the three keys ("" and 0 when absent); later calls do
    // nothing.
    static void EnsureLoaded(engine::Preferences& prefs);
    // Stores the three values, writes the keys and saves at once.
    static void Set(engine::Preferences& prefs, int32_t idUsuario, int32_t idPremio,
                    std::string_view tokenSessao);
    // After EnsureLoaded: both ids above 0 and a token that is not blank.
    static bool HasActiveSession(engine::Preferences& prefs);
    // Empties the fields, deletes the three keys and saves.
    static void Clear(engine::Preferences& prefs);

    // Forgets what was read, so the next EnsureLoaded reads the store again (a store opened
    // afresh, as after a restart).
    static void ForgetLoaded();

private:
    static bool loaded_;
};

}  // namespace agente
