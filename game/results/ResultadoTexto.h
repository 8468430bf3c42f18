// The texts the results screens share: a result's time, a nickname, and the absolute address of
// a prize picture.
#pragma once
#include <string>
#include <string_view>

namespace agente {

class ResultadoTexto {
public:
    ResultadoTexto() = delete;

    static constexpr const char* kSemNickname = "Sem alcunha";

    // Hundredths of a second as "mm:ss.cc" below one hour and "hh:mm:ss.cc" from one hour on;
    // a negative time counts as 0.
    static std::string FormatarTempo(int centisegundos);
    // A picture's address: blank → ""; "http://" or "https://" in any letter case → unchanged
    // (trimmed); otherwise `base` and the path joined by exactly one "/".
    static std::string UrlImagem(std::string_view base, std::string_view caminho);
    // A nickname as a results label shows it: a player chooses it, so its '<', '>' and '&' are
    // written as themselves, never read as markup; blank → "Sem alcunha" when `semNickname`.
    static std::string Nickname(std::string_view nickname, bool semNickname = false);
};

}  // namespace agente
