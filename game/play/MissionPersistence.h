// Stores the pending record under "mission_pending_data". The record's session token is a
// secret: the stored JSON holds a marker in its place and the token lives in the protected
// credential store; Load puts it back.
#pragma once
#include <string_view>

#include "game/play/MissionPendingData.h"

namespace engine {
class Preferences;
}

namespace agente {

class MissionPersistence {
public:
    MissionPersistence() = delete;

    static constexpr std::string_view kChave = "mission_pending_data";
    // Where the record's session token is kept in the protected store.
    static constexpr std::string_view kChaveTokenProtegido = "mission_pending_data.tokenSessao";

    // The stored record; a fresh one when the key is missing, blank or unreadable. Never fails.
    // A token stored in the clear by an earlier installation is moved into the protected store.
    static MissionPendingData Load(engine::Preferences& prefs);
    // Writes the record and saves the preference store.
    static void Save(engine::Preferences& prefs, const MissionPendingData& record);
    // Deletes the record (and its protected token) and saves.
    static void Clear(engine::Preferences& prefs);
};

}  // namespace agente
