// Session keys, the protected token and remembered credentials, and the local logouts.
#include "game/session/SessionStore.h"

#include "engine/storage/Preferences.h"
#include "engine/util/Text.h"
#include "game/session/ProtectedPreference.h"

namespace agente {

// Keeps the player's session in the preference store, sending the login token and remembered
// password through ProtectedPreference, so the plain store holds a marker for the token. Setters
// and deletes only change the store in memory and leave saving to the caller; ClearSession, the
// migration and the two logouts finish with one save.
std::string SessionStore::TextoSaldo(int saldo) {
    return "<color=#FFFFFF>Os seus tokens:</color> <color=#FFD400>" + std::to_string(saldo) +
           "</color>";
}

int SessionStore::IdUsuario() const {
    return prefs_.GetInt(kIdUsuario, 0);
}

int SessionStore::Saldo() const {
    // The key's presence decides, not its value: with "numero_tokens" at 0 and "tokens" at 50 the
    // balance is 0.
    return prefs_.HasKey(kNumeroTokens) ? prefs_.GetInt(kNumeroTokens, 0)
                                        : prefs_.GetInt(kTokens, 0);
}

void SessionStore::GuardarSaldo(int saldo) {
    prefs_.SetInt(kNumeroTokens, saldo);
    prefs_.SetInt(kTokens, saldo);
}

void SessionStore::DeleteSessionKeys() {
    for (auto key : kSessionKeys) prefs_.DeleteKey(key);
    // The loop removed only the token's marker; the protected value needs its own deletion.
    ProtectedPreference(prefs_).Forget(kAuthToken);
}

void SessionStore::ClearSession() {
    DeleteSessionKeys();
    prefs_.SaveOrLog();
}

std::string SessionStore::AuthToken() {
    // Not a pure read: a token still stored plain is moved to the protected store and saved here.
    return ProtectedPreference(prefs_).Get(kAuthToken);
}

bool SessionStore::HasAuthToken() {
    return !engine::IsBlank(AuthToken());
}

void SessionStore::SetAuthToken(std::string_view token) {
    if (engine::IsBlank(token))
        ProtectedPreference(prefs_).Delete(kAuthToken);
    else
        ProtectedPreference(prefs_).Set(kAuthToken, token);
}

bool SessionStore::RememberMe() {
    return prefs_.GetInt(kRememberMe, 0) == 1;
}

void SessionStore::DeleteSavedPassword() {
    ProtectedPreference(prefs_).Delete(kSavedPassword);
}

std::string SessionStore::SavedPassword() {
    return ProtectedPreference(prefs_).GetSecret(kSavedPassword);
}

void SessionStore::SetSavedPassword(const std::string& password) {
    ProtectedPreference(prefs_).SetSecret(kSavedPassword, password);
}

bool SessionStore::MigratePlainSavedPassword() {
    if (!prefs_.HasKey(kSavedPassword)) return false;
    bool moved = ProtectedPreference(prefs_).MovePlainValue(kSavedPassword);
    // Saved even when nothing moved, since an empty plain value also loses its key.
    prefs_.SaveOrLog();
    return moved;
}

void SessionStore::LocalLogoutKeepingRememberMe() {
    DeleteSessionKeys();
    // Still readable here, because "rememberMe" is not a session key.
    if (!RememberMe()) {
        prefs_.SetInt(kRememberMe, 0);
        prefs_.DeleteKey(kSavedEmail);
        DeleteSavedPassword();
    }
    prefs_.SaveOrLog();
}

void SessionStore::LocalLogoutForgettingPassword(std::optional<std::string> savedEmail) {
    if (RememberMe()) {
        // An absent email keeps the remembered one; an empty string would overwrite it.
        if (savedEmail) prefs_.SetString(kSavedEmail, *savedEmail);
    } else {
        prefs_.SetInt(kRememberMe, 0);
        prefs_.DeleteKey(kSavedEmail);
    }
    DeleteSavedPassword();
    DeleteSessionKeys();
    prefs_.SaveOrLog();
}

}  // namespace agente
