// Masks tokens and passwords in text bound for the log. Two pure functions, no state.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace agente {

class SecurityLogUtil {
public:
    // The text with every secret masked as "[REDACTED]": JSON members, form or query pairs and
    // bearer credentials named auth_token, token_sessao, token or a password, and the JSON
    // members resposta_certa (the question bank's key) (keys decoded as
    // their reader decodes them, in any letter case, written back in lower case), a value of
    // any type, cut short or not. Absent text gives ""; text that is empty or only white space
    // comes back unchanged. Linear in the length of the text.
    static std::string Redact(std::optional<std::string_view> text);
    // "(vazio)" for an absent, empty or blank token, otherwise "[REDACTED]".
    static std::string MaskToken(std::optional<std::string_view> token);
};

}  // namespace agente
