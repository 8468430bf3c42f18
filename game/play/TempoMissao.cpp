// The mission time's one rounding and its two texts.
#include "game/play/TempoMissao.h"

#include <cmath>
#include <cstdio>

namespace agente {

namespace {

// Far beyond any mission (over 2,700 years), and well inside int64_t.
constexpr double kMaxCentisegundos = 1e15;

}  // namespace

int64_t TempoMissao::Centisegundos(double segundos) {
    if (std::isnan(segundos) || segundos <= 0) return 0;
    double c = segundos * 100.0;
    if (c >= kMaxCentisegundos) return int64_t(kMaxCentisegundos);
    // The product may round onto a half (0.005 s gives exactly 0.5); what it lost says on which
    // side of the half the seconds really were, so the rounding is that of their exact value.
    double perdido = std::fma(segundos, 100.0, -c);
    double inteiro = std::floor(c), fracao = c - inteiro;
    bool sobe = fracao > 0.5 ||
                (fracao == 0.5 && (perdido > 0 || (perdido == 0 && std::fmod(inteiro, 2.0) != 0)));
    return int64_t(sobe ? inteiro + 1 : inteiro);
}

int TempoMissao::EscreverRelogio(int64_t centisegundos, char* out, int capacidade) {
    long long c = centisegundos < 0 ? 0 : centisegundos;
    if (c < 360000)
        return std::snprintf(out, size_t(capacidade), "%02lld:%02lld.%02lld", c / 6000,
                             (c % 6000) / 100, c % 100);
    return std::snprintf(out, size_t(capacidade), "%02lld:%02lld:%02lld.%02lld", c / 360000,
                         (c % 360000) / 6000, (c % 6000) / 100, c % 100);
}

std::string TempoMissao::TextoFormulario(int64_t centisegundos) {
    long long c = centisegundos < 0 ? 0 : centisegundos;
    char buffer[32];
    int n = std::snprintf(buffer, sizeof buffer, "%lld.%02lld", c / 100, c % 100);
    return std::string(buffer, size_t(n > 0 ? n : 0));
}

}  // namespace agente
