// Secrets that other state refers to (the login token, a mission session token) kept out of the
// plain preference file: the plain place holds a marker and the value lives in the protected
// credential store. A value the protected store refuses stays in memory for this run only (held
// by the run's credential store, never written).
// Built on the run's preference store: `ProtectedPreference secrets(Services().preferences);`.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Preferences;
}

namespace agente {

class ProtectedPreference {
public:
    // What the plain place holds instead of the secret.
    static constexpr std::string_view kMarker = "[protegido]";
    // The names (never the values) of protected slots whose deletion the protected store
    // refused, one a line: they are never read again and are deleted as soon as it allows.
    static constexpr std::string_view kPendingDeletes = "protegido_por_apagar";

    // The secrets go to `prefs`' protected store; with none, they stay in memory for the run.
    explicit ProtectedPreference(engine::Preferences& prefs) : prefs_(prefs) {}

    // A secret under a preference key: a non-blank value goes to the protected store under the
    // same key name and the preference gets the marker; a blank value is stored as it is (there
    // is nothing to hide). The preference store is not saved.
    void Set(std::string_view key, std::string_view value);
    // The secret under `key` ("" when the key is absent). A plain value left by an earlier
    // installation is returned and moved into the protected store at once (saved).
    std::string Get(std::string_view key);
    // Deletes the preference and the protected value (no save).
    void Delete(std::string_view key);

    // For secrets inside a stored record: keeps `value` in the protected store under `slot` and
    // returns the marker to write in its place.
    std::string Protect(std::string_view slot, std::string_view value);
    // The value that a marker under `slot` stands for; nullopt when it is gone.
    std::optional<std::string> Reveal(std::string_view slot);
    // Deletes the protected value of `slot`. When the protected store refuses (closed, or its
    // delete failing), the slot joins kPendingDeletes (no save): what it still holds there is
    // never read again, and goes at the next RetryPendingDeletes or protected write.
    void Forget(std::string_view slot);
    // Deletes what kPendingDeletes names from the protected store; the names it could delete
    // leave the list (no save). True when the list changed.
    bool RetryPendingDeletes();

    // For secrets kept only in the protected store (no marker: the remembered password, the
    // registration's password drafts). A value the protected store refuses is kept in memory
    // for this run, with a warning, so the player does not lose it.
    void SetSecret(std::string_view key, std::string_view value);
    // The secret under `key` ("" when there is none).
    std::string GetSecret(std::string_view key);

    // For secrets kept only in the protected store (no marker): a plain value that an earlier
    // installation left under `key` moves there and the plain key goes. When the protected store
    // refuses it, the plain key goes all the same (no secret stays on disk unprotected) and the
    // value lives for this run only, with a warning. True when a value was taken. No save.
    bool MovePlainValue(std::string_view key);

private:
    bool Pending(std::string_view slot) const;
    void SetPending(std::string_view slot, bool pending);

    engine::Preferences& prefs_;
};

}  // namespace agente
