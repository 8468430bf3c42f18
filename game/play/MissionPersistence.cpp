// The pending record in the preference store, its token in the protected one.
#include "game/play/MissionPersistence.h"

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/util/Text.h"
#include "game/missions/PremioAtualRuntime.h"
#include "game/session/ProtectedPreference.h"
#include "game/session/SessionStore.h"

namespace agente {

// Keeps the pending record as JSON under one preference key, with its session token held apart in
// the protected store. Save swaps the token for what Protect returns and Load swaps it back, so
// callers work with the real token. The owner's names sit under two more keys, and Clear removes
// all of it together.
MissionPendingData MissionPersistence::Load(engine::Preferences& prefs) {
    std::string text = prefs.GetString(kChave, "");
    if (engine::IsBlank(text)) return {};
    engine::JsonResult<MissionPendingData> parsed = engine::FromJson<MissionPendingData>(text);
    if (!parsed.IsOk()) {
        // Only a failed parse is logged; any other result without a record gives a fresh one
        // silently.
        if (parsed.IsFailed())
            engine::Log::Warning("[MissionPersistence] registo pendente ilegível: " +
                                 parsed.message);
        return {};
    }
    MissionPendingData record = std::move(*parsed.record);
    if (record.tokenSessao == ProtectedPreference::kMarker) {
        record.tokenSessao = ProtectedPreference(prefs).Reveal(kChaveTokenProtegido);
    } else if (record.tokenSessao && !engine::IsBlank(*record.tokenSessao)) {
        // Saving moves a token found in the clear into the protected store; Save alters its own
        // copy, so the record returned here still carries the token.
        Save(prefs, record);
    }
    return record;
}

void MissionPersistence::Save(engine::Preferences& prefs, const MissionPendingData& record) {
    // A copy, so the caller's record keeps its real token.
    MissionPendingData stored = record;
    if (stored.tokenSessao && !engine::IsBlank(*stored.tokenSessao))
        stored.tokenSessao =
            ProtectedPreference(prefs).Protect(kChaveTokenProtegido, *stored.tokenSessao);
    else
        ProtectedPreference(prefs).Forget(kChaveTokenProtegido);
    prefs.SetString(kChave, engine::ToJson(stored));
    prefs.SaveOrLog();
}

void MissionPersistence::Clear(engine::Preferences& prefs) {
    prefs.DeleteKey(kChave);
    prefs.DeleteKey(kChaveNicknameDono);
    prefs.DeleteKey(kChaveNomePremio);
    ProtectedPreference(prefs).Forget(kChaveTokenProtegido);
    prefs.SaveOrLog();
}

void MissionPersistence::GuardarDono(engine::Preferences& prefs, const Dono& dono) {
    prefs.SetString(kChaveNicknameDono, dono.nickname);
    prefs.SetString(kChaveNomePremio, dono.nomePremio);
}

void MissionPersistence::GuardarDonoAtual(engine::Preferences& prefs) {
    // Copies both names as they stand now, so a later login or prize choice does not change whose
    // result this is.
    GuardarDono(prefs, {prefs.GetString(SessionStore::kNickname, ""),
                        prefs.GetString(PremioAtualRuntime::kChaveNome, "")});
}

MissionPersistence::Dono MissionPersistence::LerDono(const engine::Preferences& prefs) {
    return {prefs.GetString(kChaveNicknameDono, ""), prefs.GetString(kChaveNomePremio, "")};
}

}  // namespace agente
