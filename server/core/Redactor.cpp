// Masks secrets in texts that reach the log.
#include "server/core/Redactor.h"

#include "server/core/Text.h"

namespace agente::server {

namespace {

// A query parameter's name as the server reads it ("auth%5Ftoken" is auth_token).
std::string DecodedName(std::string_view raw) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '%' && i + 2 < raw.size() && hex(raw[i + 1]) >= 0 && hex(raw[i + 2]) >= 0) {
            out += static_cast<char>(hex(raw[i + 1]) * 16 + hex(raw[i + 2]));
            i += 2;
        } else {
            out += raw[i] == '+' ? ' ' : raw[i];
        }
    }
    return out;
}

}  // namespace

bool Redactor::IsSecretName(std::string_view name) {
    std::string n = Text::AsciiLower(Text::Trim(DecodedName(name)));
    return n == "auth_token" || n == "token_sessao" || n == "token" || n == "password" ||
           n == "nova_password" || n == "confirmar_password";
}

std::string Redactor::MaskTarget(std::string_view target) {
    size_t q = target.find('?');
    if (q == std::string_view::npos) return std::string(target);
    std::string out(target.substr(0, q + 1));
    std::string_view query = target.substr(q + 1);
    size_t pos = 0;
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
