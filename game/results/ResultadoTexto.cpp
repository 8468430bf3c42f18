// Result times, card dates and picture addresses.
#include "game/results/ResultadoTexto.h"

#include <cstdio>

#include "engine/ui/RichText.h"
#include "engine/util/DateParse.h"
#include "engine/util/Text.h"

namespace agente {

// Turns raw result values into screen text with functions that keep no state: times, picture
// addresses and nicknames. FormatarTempo counts negatives as 0 and adds hours from 360000
// hundredths up: 6543 gives 01:05.43 and 366543 gives 01:01:05.43.
std::string ResultadoTexto::FormatarTempo(int centisegundos) {
    long long t = centisegundos < 0 ? 0 : centisegundos;
    char out[48];
    if (t < 360000) {
        std::snprintf(out, sizeof out, "%02lld:%02lld.%02lld", t / 6000, (t % 6000) / 100, t % 100);
    } else {
        long long resto = t % 360000;
        std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld.%02lld", t / 360000, resto / 6000,
                      (resto % 6000) / 100, t % 100);
    }
    return out;
}

std::string ResultadoTexto::UrlImagem(std::string_view base, std::string_view caminho) {
    std::string_view path = engine::Trim(caminho);
    if (path.empty()) return "";
    std::string lower = engine::ToLowerInvariant(path.substr(0, 8));
    if (lower.starts_with("http://") || lower.starts_with("https://")) return std::string(path);
    // Slashes are trimmed on both sides of the join: "base//" and "/a.png" give "base/a.png".
    base = engine::Trim(base);
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return std::string(base) + "/" + std::string(path);
}

std::string ResultadoTexto::Nickname(std::string_view nickname, bool semNickname) {
    if (semNickname && engine::IsBlank(nickname)) return kSemNickname;
    return engine::RichText::Escape(nickname);
}

}  // namespace agente
