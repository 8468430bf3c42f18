// The body of an answer as the log keeps it.
#include "game/net/CorpoParaLog.h"

#include "engine/core/Settings.h"
#include "game/net/SecurityLogUtil.h"

namespace agente {

void CorpoParaLog::DeclareSettings(engine::Settings& settings) {
    settings.Declare(kCompletoSetting, "0",
                     "1: the log carries whole answer bodies (masked); 0: only the head of one "
                     "over 4 KB and its length");
}

std::string CorpoParaLog::Texto(std::string_view corpo, bool redigir, bool completo) {
    // Masking sees the whole body, so a token that straddles the cut is never half written.
    std::string texto = redigir ? SecurityLogUtil::Redact(corpo) : std::string(corpo);
    if (completo || texto.size() <= kCabeca) return texto;
    size_t corte = kCabeca;
    // Not inside a UTF-8 sequence: back to the first byte of the character being cut.
    while (corte > 0 && (static_cast<unsigned char>(texto[corte]) & 0xC0) == 0x80) --corte;
    size_t total = texto.size();
    texto.resize(corte);
    return texto + "… (" + std::to_string(total) + " bytes; o resto fica fora do registo)";
}

std::string CorpoParaLog::Texto(const engine::Settings& settings, std::string_view corpo,
                                bool redigir) {
    bool completo = settings.IsDeclared(kCompletoSetting) && settings.GetInt(kCompletoSetting) == 1;
    return Texto(corpo, redigir, completo);
}

}  // namespace agente
