// The session guard: auth-failure phrases and the forced logout.
#include "game/account/AuthSessionGuard.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/util/Text.h"
#include "game/nav/SceneNames.h"
#include "game/session/SessionStore.h"

namespace agente {
namespace {

// Judges from a message's wording whether the session is over, and ends it by storing a text,
// logging out locally and loading the login scene. The phrases must stay in lower case because
// they are searched for in a lower-cased copy of the message.
constexpr std::array<std::string_view, 9> kAuthPhrases = {
    "sessão inválida", "sessao invalida", "sessão expirada", "sessao expirada", "token inválido",
    "token invalido",  "auth_token",      "não autenticado", "nao autenticado"};

}  // namespace

bool AuthSessionGuard::IsAuthErrorMsg(std::string_view msg) {
    if (engine::IsBlank(msg)) return false;
    std::string lower = engine::ToLowerInvariant(msg);
    // A phrase may stand anywhere: "Erro: TOKEN INVÁLIDO" becomes "erro: token inválido" and
    // matches.
    for (auto phrase : kAuthPhrases)
        if (lower.find(phrase) != std::string::npos) return true;
    return false;
}

void AuthSessionGuard::ForceLogout(engine::World& world, const std::string& message) {
    engine::Preferences& prefs = world.Services().preferences;
    // Stored before the logout below, which must therefore leave this key alone for the message to
    // survive.
    prefs.SetString(SessionStore::kLoginPendingErrorMsg, message);
    SessionStore(prefs).LocalLogoutForgettingPassword();
    engine::Log::Warning("[AuthSessionGuard] sessão terminada pelo servidor; a abrir LoginScene");
    world.LoadScene(SceneNames::kLoginScene);
}

void AuthSessionGuard::ForceLogoutToLogin(const std::string& message) {
    ForceLogout(GetWorld(), message);
}

}  // namespace agente
