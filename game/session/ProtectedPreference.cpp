// Marker in the plain store, value in the protected one.
#include "game/session/ProtectedPreference.h"

#include "engine/core/Log.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "engine/util/Text.h"

namespace agente {
namespace {

engine::Status Refused() {
    return engine::Status::Fail("esta execução não tem área protegida");
}

}  // namespace

std::string ProtectedPreference::Protect(std::string_view slot, std::string_view value) {
    engine::CredentialStore* store = prefs_.ProtectedStore();
    engine::Status s = store ? store->Set(slot, value) : Refused();
    if (s) {
        store->ForgetKeptForRun(slot);
    } else if (store) {
        // Values the protected store refused (it is closed or failing): usable for this run,
        // never written anywhere.
        engine::Log::Warning("[ProtectedPreference] " + std::string(slot) +
                             " fica só em memória: " + s.message);
        store->KeepForRun(slot, value);
    } else {
        engine::Log::Warning("[ProtectedPreference] " + std::string(slot) +
                             " não fica guardado: " + s.message);
    }
    return std::string(kMarker);
}

std::optional<std::string> ProtectedPreference::Reveal(std::string_view slot) {
    engine::CredentialStore* store = prefs_.ProtectedStore();
    if (!store) return std::nullopt;
    if (auto value = store->Get(slot)) return value;
    return store->KeptForRun(slot);
}

void ProtectedPreference::Forget(std::string_view slot) {
    // A closed store holds nothing to delete; an open one that fails keeps a stale secret.
    engine::CredentialStore* store = prefs_.ProtectedStore();
    if (!store) return;
    if (store->IsOpen())
        if (engine::Status s = store->Delete(slot); !s)
            engine::Log::Warning("[ProtectedPreference] " + std::string(slot) +
                                 " não saiu da área protegida: " + s.message);
    store->ForgetKeptForRun(slot);
}

void ProtectedPreference::SetSecret(std::string_view key, std::string_view value) {
    Protect(key, value);
}

std::string ProtectedPreference::GetSecret(std::string_view key) {
    return Reveal(key).value_or("");
}

void ProtectedPreference::Set(std::string_view key, std::string_view value) {
    if (engine::IsBlank(value)) {
        Forget(key);
        prefs_.SetString(key, value);
        return;
    }
    prefs_.SetString(key, Protect(key, value));
}

std::string ProtectedPreference::Get(std::string_view key) {
    std::string stored = prefs_.GetString(key, "");
    if (stored == kMarker) return Reveal(key).value_or("");
    if (!engine::IsBlank(stored)) {
        Set(key, stored);
        prefs_.SaveOrLog();
    }
    return stored;
}

bool ProtectedPreference::MovePlainValue(std::string_view key) {
    if (!prefs_.HasKey(key)) return false;
    std::string plain = prefs_.GetString(key);
    // The plain copy goes in every case: a value the protected store refuses is used for this
    // run only (Protect says why, without the value) and is not remembered after it.
    if (!plain.empty()) Protect(key, plain);
    prefs_.DeleteKey(key);
    return !plain.empty();
}

void ProtectedPreference::Delete(std::string_view key) {
    prefs_.DeleteKey(key);
    Forget(key);
}

}  // namespace agente
