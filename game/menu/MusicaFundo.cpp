// The background track's synthesis.
#include "game/menu/MusicaFundo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace agente {
namespace {

constexpr double kBatidasPorMinuto = 90;
constexpr int kBatidasPorAcorde = 8;

double Frequencia(int midi) {
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

// The chords as MIDI notes (root, third, fifth), one bar of eight beats each.
constexpr std::array<std::array<int, 3>, 4> kAcordes = {{
    {57, 60, 64},  // A minor
    {53, 57, 60},  // F
    {48, 52, 55},  // C
    {55, 59, 62},  // G
}};

std::shared_ptr<const engine::AudioClip> Sintetizar() {
    const double rate = engine::AudioClip::kSampleRate;
    const double batida = 60.0 / kBatidasPorMinuto;
    const double compasso = batida * kBatidasPorAcorde;
    const double duracao = compasso * double(kAcordes.size());
    const size_t total = size_t(duracao * rate);
    const double tau = 2 * std::numbers::pi;
    const double oitavo = batida / 2;
    constexpr int kPassosPorAcorde = kBatidasPorAcorde * 2;
    constexpr int kPassos = kPassosPorAcorde * int(kAcordes.size());
    static constexpr int kPadrao[kPassosPorAcorde] = {0, 1, 2, 1, 0, 2, 1, 2,
                                                      0, 1, 2, 1, 0, 2, 1, 2};

    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "musica_fundo";
    clip->samples.assign(total, 0.0f);
    for (size_t i = 0; i < total; ++i) {
        double t = double(i) / rate;
        size_t acorde = std::min(size_t(t / compasso), kAcordes.size() - 1);
        double dentro = t - double(acorde) * compasso;
        const auto& notas = kAcordes[acorde];
        // Pad: each bar swells in and out, so bars (and the loop's end and start) meet at silence
        // of the pad and the arpeggio carries across.
        double envelope = std::sin(std::numbers::pi * dentro / compasso);
        double pad = 0;
        for (int n : notas) {
            double f = Frequencia(n);
            pad += std::sin(tau * f * t) + 0.3 * std::sin(tau * 2 * f * t + 0.5);
        }
        pad *= 0.05 * envelope * envelope;
        // Arpeggio: eighth notes climbing the chord an octave up, each a soft pluck that rings
        // on under the next two (counted round the loop, so its start hears its end's tail).
        double pluck = 0;
        for (int atras = 0; atras < 3; ++atras) {
            int passo = (int(t / oitavo) - atras + kPassos) % kPassos;
            double desde = t - passo * oitavo;
            if (desde < 0) desde += duracao;
            const auto& dele = kAcordes[size_t(passo / kPassosPorAcorde)];
            double f = Frequencia(dele[size_t(kPadrao[passo % kPassosPorAcorde])] + 12);
            double ataque = std::min(1.0, desde / 0.01);
            pluck += ataque * std::exp(-desde * 5.0) * std::sin(tau * f * desde);
        }
        clip->samples[i] = float(pad + 0.12 * pluck);
    }
    return clip;
}

}  // namespace

MusicaFundo::Faixa MusicaFundo::Pedido() {
    static const Faixa faixa = std::async(std::launch::async, Sintetizar).share();
    return faixa;
}

std::shared_ptr<const engine::AudioClip> MusicaFundo::Clip() {
    return Pedido().get();
}

}  // namespace agente
