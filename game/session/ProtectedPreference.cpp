// Marker in the plain store, value in the protected one.
#include "game/session/ProtectedPreference.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "engine/util/Text.h"

namespace agente {
namespace {

// Values the protected store refused (it is closed or failing): usable for this run, never
// written anywhere.
std::map<std::string, std::string, std::less<>>& MemoryOnly() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

}  // namespace

std::string ProtectedPreference::Protect(std::string_view slot, std::string_view value) {
    engine::Status s = engine::CredentialStore::Instance().Set(slot, value);
    if (s) {
        if (auto it = MemoryOnly().find(slot); it != MemoryOnly().end()) MemoryOnly().erase(it);
    } else {
        engine::Log::Warning("[ProtectedPreference] " + std::string(slot) +
                             " fica só em memória: " + s.message);
        MemoryOnly()[std::string(slot)] = std::string(value);
    }
    return std::string(kMarker);
}

std::optional<std::string> ProtectedPreference::Reveal(std::string_view slot) {
    if (auto value = engine::CredentialStore::Instance().Get(slot)) return value;
    if (auto it = MemoryOnly().find(slot); it != MemoryOnly().end()) return it->second;
    return std::nullopt;
}

void ProtectedPreference::Forget(std::string_view slot) {
    engine::CredentialStore::Instance().Delete(slot);
    if (auto it = MemoryOnly().find(slot); it != MemoryOnly().end()) MemoryOnly().erase(it);
}

void ProtectedPreference::SetSecret(std::string_view key, std::string_view value) {
    Protect(key, value);
}

std::string ProtectedPreference::GetSecret(std::string_view key) {
    return Reveal(key).value_or("");
}

void ProtectedPreference::Set(std::string_view key, std::string_view value) {
    auto& prefs = engine::Preferences::Instance();
    if (engine::IsBlank(value)) {
        Forget(key);
        prefs.SetString(key, value);
        return;
    }
    prefs.SetString(key, Protect(key, value));
}

std::string ProtectedPreference::Get(std::string_view key) {
    auto& prefs = engine::Preferences::Instance();
    std::string stored = prefs.GetString(key, "");
    if (stored == kMarker) return Reveal(key).value_or("");
    if (!engine::IsBlank(stored)) {
        Set(key, stored);
        prefs.Save();
    }
    return stored;
}

bool ProtectedPreference::MovePlainValue(std::string_view key) {
    auto& prefs = engine::Preferences::Instance();
    if (!prefs.HasKey(key)) return false;
    std::string plain = prefs.GetString(key);
    // The plain copy goes in every case: a value the protected store refuses is used for this
    // run only (Protect says why, without the value) and is not remembered after it.
    if (!plain.empty()) Protect(key, plain);
    prefs.DeleteKey(key);
    return !plain.empty();
}

void ProtectedPreference::Delete(std::string_view key) {
    engine::Preferences::Instance().DeleteKey(key);
    Forget(key);
}

}  // namespace agente
