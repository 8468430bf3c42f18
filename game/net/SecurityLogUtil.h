// Masks tokens and passwords in text bound for the log. Two pure functions, no state.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace agente {

class SecurityLogUtil {
public:
    // The text with JSON members "auth_token", "token_sessao", "password" and "nova_password"
    // and form or query values auth_token= and token_sessao= masked as "[REDACTED]" (keys in
    // any letter case, written back in lower case). Absent text gives ""; text that is empty or
    // only white space comes back unchanged. Linear in the length of the text.
    static std::string Redact(std::optional<std::string_view> text);
    // "(vazio)" for an absent, empty or blank token, otherwise "[REDACTED]".
    static std::string MaskToken(std::optional<std::string_view> token);
};

}  // namespace agente
