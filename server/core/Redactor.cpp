// Masks secrets in texts that reach the log.
#include "server/core/Redactor.h"

#include "server/core/Text.h"

namespace agente::server {
namespace {

// The keys whose values are secret. The client's log redactor keeps the same list
// (game/net/SecurityLogUtil.cpp); a test reads both and fails when they differ.
constexpr std::string_view kSecretKeys[] = {
    "auth_token",         "token_sessao",   "token",         "password",       "nova_password",
    "confirmar_password", "password_atual", "authorization", "saved_password", "resposta_certa",
};

}  // namespace

bool Redactor::IsSecretName(std::string_view name) {
    std::string n = Text::AsciiLower(Text::Trim(Text::PercentDecode(name, true)));
    for (std::string_view key : kSecretKeys)
        if (n == key) return true;
    return false;
}

std::string Redactor::MaskTarget(std::string_view target) {
    size_t q = target.find('?');
    if (q == std::string_view::npos) return std::string(target);
    std::string out(target.substr(0, q + 1));
    std::string_view query = target.substr(q + 1);
    size_t pos = 0;
    // Equality is allowed so that an empty last pair, as in "a=1&", still gets a turn; the break
    // below ends the loop.
    while (pos <= query.size()) {
        size_t amp = query.find('&', pos);
        if (amp == std::string_view::npos) amp = query.size();
        std::string_view pair = query.substr(pos, amp - pos);
        size_t eq = pair.find('=');
        std::string_view name = pair.substr(0, eq);
        if (eq != std::string_view::npos && IsSecretName(name)) {
            out += name;
            out += "=[REDACTED]";
        } else {
            out += pair;
        }
        if (amp == query.size()) break;
        out += '&';
        pos = amp + 1;
    }
    return out;
}

}  // namespace agente::server
