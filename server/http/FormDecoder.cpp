// Form and query decoding.
#include "server/http/FormDecoder.h"

#include "server/core/Text.h"

namespace agente::server {

// Walks the text pair by pair, splitting before it decodes, so an escaped %26 or %3D stays inside
// its name or value. In "a=1&b", the second pair has no '=' and becomes b with an empty value.
void FormDecoder::Decode(std::string_view text, FormFields& out) {
    size_t pos = 0;
    // Empty text still makes one pass, whose nameless pair is skipped.
    while (pos <= text.size()) {
        size_t amp = text.find('&', pos);
        if (amp == std::string_view::npos) amp = text.size();
        std::string_view pair = text.substr(pos, amp - pos);
        size_t eq = pair.find('=');
        std::string_view name = Text::TrimBlanks(pair.substr(0, eq));
        std::string_view value = eq == std::string_view::npos
                                     ? std::string_view()
                                     : Text::TrimBlanks(pair.substr(eq + 1));
        if (!name.empty())
            out.emplace_back(Text::PercentDecode(name, true), Text::PercentDecode(value, true));
        pos = amp + 1;
    }
}

}  // namespace agente::server
