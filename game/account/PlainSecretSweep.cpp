// The start-up sweep of plain secrets and of protected values left to delete.
#include "game/account/PlainSecretSweep.h"

#include "engine/storage/Preferences.h"
#include "game/account/RegisterManager.h"
#include "game/play/MissionPersistence.h"
#include "game/session/ProtectedPreference.h"
#include "game/session/SessionStore.h"

namespace agente {

void PlainSecretSweep::AtStart(engine::Preferences& prefs) {
    ProtectedPreference secrets(prefs);
    bool changed = secrets.RetryPendingDeletes();
    for (std::string_view key :
         {SessionStore::kSavedPassword, RegisterManager::kDraftPass, RegisterManager::kDraftConf})
        changed = secrets.MovePlainValue(key) || changed;
    // Reading a value left in the clear moves it behind its marker (and saves).
    secrets.Get(SessionStore::kAuthToken);
    MissionPersistence::Load(prefs);
    if (changed) prefs.SaveOrLog();
}

}  // namespace agente
