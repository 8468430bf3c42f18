// Session keys and remembered credentials.
#include "game/account/SessionStore.h"

#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"

namespace agente {

// Clears session data from Preferences and keeps the remembered password in CredentialStore. The
// delete helpers leave saving the preferences to their caller, while the migration and the logout
// each save once, after their last change.
void SessionStore::DeleteSessionKeys() {
    auto& prefs = engine::Preferences::Instance();
    for (auto key : kSessionKeys) prefs.DeleteKey(key);
}

void SessionStore::DeleteSavedPassword() {
    engine::Preferences::Instance().DeleteKey(kSavedPassword);
    engine::CredentialStore::Instance().Delete(std::string(kSavedPassword));
}

std::string SessionStore::SavedPassword() {
    auto value = engine::CredentialStore::Instance().Get(std::string(kSavedPassword));
    return value ? *value : std::string();
}

void SessionStore::SetSavedPassword(const std::string& password) {
    engine::CredentialStore::Instance().Set(std::string(kSavedPassword), password);
}

bool SessionStore::MigratePlainSavedPassword() {
    auto& prefs = engine::Preferences::Instance();
    if (!prefs.HasKey(kSavedPassword)) return false;
    std::string plain = prefs.GetString(kSavedPassword);
    // The password is stored before the plain key is deleted, so a stop in between leaves the
    // plain copy for the next run. An empty plain value is dropped without overwriting a stored
    // password.
    if (!plain.empty()) SetSavedPassword(plain);
    prefs.DeleteKey(kSavedPassword);
    prefs.Save();
    return !plain.empty();
}

void SessionStore::LocalLogoutKeepingRememberMe() {
    auto& prefs = engine::Preferences::Instance();
    DeleteSessionKeys();
    // A missing key reads as 0 and so counts as off.
    if (prefs.GetInt(kRememberMe, 0) != 1) {
        prefs.SetInt(kRememberMe, 0);
        prefs.DeleteKey(kSavedEmail);
        DeleteSavedPassword();
    }
    prefs.Save();
}

}  // namespace agente
