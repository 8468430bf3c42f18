// The session guard: auth-failure phrases and the forced logout.
#include "game/account/AuthSessionGuard.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "game/account/SessionStore.h"
#include "game/net/BackendRequest.h"

namespace agente {
namespace {

constexpr std::array<std::string_view, 9> kAuthPhrases = {
    "sessão inválida", "sessao invalida", "sessão expirada", "sessao expirada", "token inválido",
    "token invalido", "auth_token", "não autenticado", "nao autenticado"};

// Lower-cases ASCII and the accented capitals the phrases use (UTF-8), culture-independently.
std::string LowerInvariant(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            out += char(c + 32);
        } else if (c == 0xC3 && i + 1 < text.size()) {
            unsigned char n = text[i + 1];
            // U+00C0..U+00DE (except U+00D7) map to U+00E0..U+00FE.
            if (n >= 0x80 && n <= 0x9E && n != 0x97) n += 0x20;
            out += char(c);
            out += char(n);
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace

bool AuthSessionGuard::IsAuthErrorMsg(std::string_view msg) {
    if (BackendRequest::IsBlank(msg)) return false;
    std::string lower = LowerInvariant(msg);
    for (auto phrase : kAuthPhrases)
        if (lower.find(phrase) != std::string::npos) return true;
    return false;
}

void AuthSessionGuard::ForceLogout(const std::string& message) {
    auto& prefs = engine::Preferences::Instance();
    if (prefs.GetInt(SessionStore::kRememberMe, 0) != 1) {
        prefs.SetInt(SessionStore::kRememberMe, 0);
        prefs.DeleteKey(SessionStore::kSavedEmail);
    }
    SessionStore::DeleteSavedPassword();
    SessionStore::DeleteSessionKeys();
    prefs.SetString(SessionStore::kLoginPendingErrorMsg, message);
    prefs.Save();
    engine::Log::Warning("[AuthSessionGuard] sessão terminada pelo servidor; a abrir LoginScene");
    if (auto* world = engine::World::Current()) world->LoadScene("LoginScene");
}

}  // namespace agente
