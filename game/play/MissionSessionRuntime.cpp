// The mission session and its three keys.
#include "game/play/MissionSessionRuntime.h"

#include "engine/storage/Preferences.h"
#include "engine/util/Text.h"
#include "game/play/MissionPlay.h"
#include "game/session/ProtectedPreference.h"

namespace agente {

// Holds the session in memory and mirrors it to preferences, the token going through the protected
// store. Reading happens once, on the first EnsureLoaded; after that the fields are the working
// copy, and Set and Clear change them and the keys together.
MissionSessionRuntime& MissionSessionRuntime::Of(engine::EngineServices& services) {
    return MissionPlay::Of(services).session;
}

void MissionSessionRuntime::EnsureLoaded(engine::Preferences& prefs) {
    if (loaded_) return;
    TokenSessao = ProtectedPreference(prefs).Get(kChaveTokenSessao);
    IdPremio = prefs.GetInt(kChaveIdPremio, 0);
    IdUsuario = prefs.GetInt(kChaveIdUsuario, 0);
    loaded_ = true;
}

void MissionSessionRuntime::Set(engine::Preferences& prefs, int32_t idUsuario, int32_t idPremio,
                                std::string_view tokenSessao) {
    IdUsuario = idUsuario;
    IdPremio = idPremio;
    TokenSessao = std::string(tokenSessao);
    // Marks the fields as current, so a later EnsureLoaded does not read the keys over them.
    loaded_ = true;
    ProtectedPreference(prefs).Set(kChaveTokenSessao, TokenSessao);
    prefs.SetInt(kChaveIdPremio, IdPremio);
    prefs.SetInt(kChaveIdUsuario, IdUsuario);
    prefs.SaveOrLog();
}

bool MissionSessionRuntime::HasActiveSession(engine::Preferences& prefs) {
    EnsureLoaded(prefs);
    // All three must hold: ids 7 and 3 with a token of spaces is no session.
    return IdUsuario > 0 && IdPremio > 0 && !engine::IsBlank(TokenSessao);
}

void MissionSessionRuntime::Clear(engine::Preferences& prefs) {
    TokenSessao.clear();
    IdPremio = 0;
    IdUsuario = 0;
    // Empty counts as loaded too, so the next check answers from these fields without reading the
    // store.
    loaded_ = true;
    ProtectedPreference(prefs).Delete(kChaveTokenSessao);
    prefs.DeleteKey(kChaveIdPremio);
    prefs.DeleteKey(kChaveIdUsuario);
    prefs.SaveOrLog();
}

}  // namespace agente
