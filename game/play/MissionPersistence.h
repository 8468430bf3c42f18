// Stores the pending record under "mission_pending_data". The record's session token is a
// secret: the stored JSON holds a marker in its place and the token lives in the protected
// credential store; Load puts it back.
#pragma once
#include <string>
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
    // Whose result it is and of which prize, as the player and the prize were named when it was
    // stored: what another player's login is told. Kept beside the record, cleared with it.
    static constexpr std::string_view kChaveNicknameDono = "mission_pending_nickname";
    static constexpr std::string_view kChaveNomePremio = "mission_pending_nome_premio";

    struct Dono {
        std::string nickname;    // "" for a record stored before these keys existed
        std::string nomePremio;  // the same
    };

    // The stored record; a fresh one when the key is missing, blank or unreadable. Never fails.
    // A token stored in the clear by an earlier installation is moved into the protected store.
    static MissionPendingData Load(engine::Preferences& prefs);
    // Writes the record and saves the preference store.
    static void Save(engine::Preferences& prefs, const MissionPendingData& record);
    // Deletes the record (and its protected token and its owner's names) and saves.
    static void Clear(engine::Preferences& prefs);
    // Writes the owner's names beside the record (saved by the record's Save).
    static void GuardarDono(engine::Preferences& prefs, const Dono& dono);
    // The same with the logged-in player's nickname and the current prize's name.
    static void GuardarDonoAtual(engine::Preferences& prefs);
    static Dono LerDono(const engine::Preferences& prefs);
};

}  // namespace agente
