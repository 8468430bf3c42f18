// The e-mail rule, as one pass over the code points.
#include "game/account/EmailRule.h"

#include "engine/ui/Utf8.h"
#include "engine/util/Text.h"

namespace agente {

bool EmailRule::IsValidEmail(std::string_view email) {
    size_t at = std::string_view::npos;
    size_t pos = 0;
    while (pos < email.size()) {
        size_t len = engine::Utf8::Length(email, pos);
        std::string_view cp = email.substr(pos, len);
        if (engine::IsBlank(cp)) return false;
        if (cp == "@") {
            if (at != std::string_view::npos) return false;
            at = pos;
        }
        pos += len;
    }
    if (at == std::string_view::npos || at == 0) return false;
    std::string_view domain = email.substr(at + 1);
    // A dot with at least one character before it and one after it within the domain.
    if (domain.size() < 3) return false;
    return domain.substr(1, domain.size() - 2).find('.') != std::string_view::npos;
}

}  // namespace agente
