// Session keys, the protected token and remembered credentials, and the local logouts.
#include "game/session/SessionStore.h"

#include "engine/storage/Preferences.h"
#include "engine/util/Text.h"
#include "game/session/ProtectedPreference.h"

namespace agente {

void SessionStore::DeleteSessionKeys() {
    auto& prefs = engine::Preferences::Instance();
    for (auto key : kSessionKeys) prefs.DeleteKey(key);
    ProtectedPreference::Forget(kAuthToken);
}

void SessionStore::ClearSession() {
    DeleteSessionKeys();
    engine::Preferences::Instance().Save();
}

std::string SessionStore::AuthToken() {
    return ProtectedPreference::Get(kAuthToken);
}

bool SessionStore::HasAuthToken() {
    return !engine::IsBlank(AuthToken());
}

void SessionStore::SetAuthToken(std::string_view token) {
    if (engine::IsBlank(token))
        ProtectedPreference::Delete(kAuthToken);
    else
        ProtectedPreference::Set(kAuthToken, token);
}

bool SessionStore::RememberMe() {
    return engine::Preferences::Instance().GetInt(kRememberMe, 0) == 1;
}

void SessionStore::DeleteSavedPassword() {
    ProtectedPreference::Delete(kSavedPassword);
}

std::string SessionStore::SavedPassword() {
    return ProtectedPreference::GetSecret(kSavedPassword);
}

void SessionStore::SetSavedPassword(const std::string& password) {
    ProtectedPreference::SetSecret(kSavedPassword, password);
}

bool SessionStore::MigratePlainSavedPassword() {
    if (!engine::Preferences::Instance().HasKey(kSavedPassword)) return false;
    bool moved = ProtectedPreference::MovePlainValue(kSavedPassword);
    engine::Preferences::Instance().Save();
    return moved;
}

void SessionStore::LocalLogoutKeepingRememberMe() {
    auto& prefs = engine::Preferences::Instance();
    DeleteSessionKeys();
    if (!RememberMe()) {
        prefs.SetInt(kRememberMe, 0);
        prefs.DeleteKey(kSavedEmail);
        DeleteSavedPassword();
    }
    prefs.Save();
}

void SessionStore::LocalLogoutForgettingPassword(std::optional<std::string> savedEmail) {
    auto& prefs = engine::Preferences::Instance();
    if (RememberMe()) {
        if (savedEmail) prefs.SetString(kSavedEmail, *savedEmail);
    } else {
        prefs.SetInt(kRememberMe, 0);
        prefs.DeleteKey(kSavedEmail);
    }
    DeleteSavedPassword();
    DeleteSessionKeys();
    prefs.Save();
}

}  // namespace agente
