// Marker in the plain store, value in the protected one.
#include "game/session/ProtectedPreference.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "engine/util/Text.h"

namespace agente {
namespace {

engine::Status Refused() {
    return engine::Status::Fail("esta execução não tem área protegida");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        if (end > from) out.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return out;
}

}  // namespace

bool ProtectedPreference::Pending(std::string_view slot) const {
    for (const std::string& name : Lines(prefs_.GetString(kPendingDeletes, "")))
        if (name == slot) return true;
    return false;
}

void ProtectedPreference::SetPending(std::string_view slot, bool pending) {
    std::vector<std::string> names = Lines(prefs_.GetString(kPendingDeletes, ""));
    std::string text;
    bool found = false;
    for (const std::string& name : names) {
        if (name == slot) {
            found = true;
            if (!pending) continue;
        }
        text += name + "\n";
    }
    if (pending && !found) text += std::string(slot) + "\n";
    if (found == pending) return;
    if (text.empty())
        prefs_.DeleteKey(kPendingDeletes);
    else
        prefs_.SetString(kPendingDeletes, text);
}

bool ProtectedPreference::RetryPendingDeletes() {
    engine::CredentialStore* store = prefs_.ProtectedStore();
    if (!store || !store->IsOpen()) return false;
    bool changed = false;
    for (const std::string& name : Lines(prefs_.GetString(kPendingDeletes, ""))) {
        if (!store->Delete(name)) continue;
        SetPending(name, false);
        changed = true;
    }
    return changed;
}

std::string ProtectedPreference::Protect(std::string_view slot, std::string_view value) {
    engine::CredentialStore* store = prefs_.ProtectedStore();
    engine::Status s = store ? store->Set(slot, value) : Refused();
    if (s) {
        store->ForgetKeptForRun(slot);
        SetPending(slot, false);  // the old value is overwritten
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
    // A value the player was done with, which the store could not delete, is never used again.
    if (!Pending(slot))
        if (auto value = store->Get(slot)) return value;
    return store->KeptForRun(slot);
}

void ProtectedPreference::Forget(std::string_view slot) {
    engine::CredentialStore* store = prefs_.ProtectedStore();
    if (!store) return;  // a run without a protected store never wrote one
    store->ForgetKeptForRun(slot);
    // A store that is closed now may still hold, on disk, what an earlier run put there.
    engine::Status s = store->IsOpen() ? store->Delete(slot) : Refused();
    if (s) {
        SetPending(slot, false);
        return;
    }
    engine::Log::Warning("[ProtectedPreference] " + std::string(slot) +
                         " não saiu da área protegida (apagado ao reabrir): " + s.message);
    SetPending(slot, true);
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
