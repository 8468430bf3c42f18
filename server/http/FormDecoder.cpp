// Form and query decoding.
#include "server/http/FormDecoder.h"

#include "server/core/Text.h"

namespace agente::server {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string FormDecoder::PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += (plusIsSpace && c == '+') ? ' ' : c;
    }
    return out;
}

void FormDecoder::Decode(std::string_view text, FormFields& out) {
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t amp = text.find('&', pos);
        if (amp == std::string_view::npos) amp = text.size();
        std::string_view pair = text.substr(pos, amp - pos);
        size_t eq = pair.find('=');
        std::string_view name = Text::TrimBlanks(pair.substr(0, eq));
        std::string_view value = eq == std::string_view::npos
                                     ? std::string_view()
                                     : Text::TrimBlanks(pair.substr(eq + 1));
        if (!name.empty()) out.emplace_back(PercentDecode(name, true), PercentDecode(value, true));
        pos = amp + 1;
    }
}

}  // namespace agente::server
