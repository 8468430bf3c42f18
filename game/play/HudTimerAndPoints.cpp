// The points-and-clock model and its HUD.
#include "game/play/HudTimerAndPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SteadyClock.h"
#include "engine/scene/World.h"
#include "engine/util/Rounding.h"
#include "game/play/MissionAnswerLog.h"
#include "game/play/MissionRun.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaPopupController.h"
#include "game/play/TempoMissao.h"

namespace agente {

// The running clock, the summary and the pending screen show the centiseconds the finish form
// sends (TempoMissao): rounded once, the same way, so no screen shows a time the server does not
// rank.
int HudTimerAndPoints::EscreverTempoHud(double segundos, char* out, int capacidade) {
    // 95.25 seconds become 9525 centiseconds and are written as "01:35.25".
    return TempoMissao::EscreverRelogio(TempoMissao::Centisegundos(segundos), out, capacidade);
}

int HudTimerAndPoints::EscreverTempoPopup(double segundos, char* out, int capacidade) {
    return TempoMissao::EscreverRelogio(TempoMissao::Centisegundos(segundos), out, capacidade);
}

std::string HudTimerAndPoints::TextoTempoHud(double segundos) {
    char buf[48];
    int n = EscreverTempoHud(segundos, buf, sizeof buf);
    // The length is held to 0..47, so a failed or oversized count cannot make the string read past
    // buf.
    return std::string(buf, size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
}

std::string HudTimerAndPoints::TextoTempoPopup(double segundos) {
    char buf[48];
    int n = EscreverTempoPopup(segundos, buf, sizeof buf);
    return std::string(buf, size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
}

// Searches the world only while the handle is empty, then reuses what it found. Gives null when
// there is no popup, so callers must check.
PerguntaPopupController* HudTimerAndPoints::Popup() {
    if (!popupController) popupController = GetWorld().FindObjectOfType<PerguntaPopupController>();
    return popupController.Get();
}

void HudTimerAndPoints::IniciarMissao(double segundosDesdeGo) {
    Popup();
    tempoDecorrido = 0;
    bonusPontosTotal = 0;
    pontosAtuais = pontosMaxAtingidos = pontosIniciais;
    missaoAtiva = true;
    terminou = jaDisparouFim = tempoPausado = false;
    // With the defaults, 180000 points over 180 seconds drain at 1000 a second. A base duration of
    // 0.01 or less gives rate 0: no drain, and no division by zero.
    taxaDecrescimoPorSegundo =
        duracaoBaseSegundos > 0.01f ? double(pontosIniciais) / duracaoBaseSegundos : 0;
    // Dates the start back to GO itself: if GO fell 0.5 s ago, the first reading is already about
    // 0.5. A negative argument counts as 0.
    inicioNanos_ = GetWorld().Services().steadyClock.BootNanos() -
                   int64_t(std::max(0.0, segundosDesdeGo) * 1e9);
    acrescimo_ = 0;
    ajuste_ = 0;
    saidaSegundos_ = -1;
    reterFim_ = false;
    engine::Log::Info("[HudTimerAndPoints] Relógio da missão a contar.");
    AtualizarHud();
}

double HudTimerAndPoints::TempoTotalDinamico() const {
    if (taxaDecrescimoPorSegundo <= 0.0001) return duracaoBaseSegundos;
    // One right answer adds 30000 points, worth 30 seconds at 1000 a second: 180 becomes 210.
    // Wrong answers do not shorten this limit; they bring the stock to zero sooner.
    return duracaoBaseSegundos + bonusPontosTotal / taxaDecrescimoPorSegundo;
}

double HudTimerAndPoints::LerRelogio() const {
    int64_t agora = GetWorld().Services().steadyClock.BootNanos();
    return engine::SteadyClock::Seconds(inicioNanos_, agora) + acrescimo_;
}

double HudTimerAndPoints::PontosAos(double segundos) const {
    // At 60 s with one right answer: 180000 + 30000 - 60000 = 150000. The result may be negative;
    // it is left so because FimPermitido needs to know how far below zero the stock is.
    return double(pontosIniciais) + ajuste_ - taxaDecrescimoPorSegundo * segundos;
}

void HudTimerAndPoints::Avancar() {
    // The larger value wins, so the mission's time never runs backwards. The stock is then worked
    // out afresh from that time, so errors do not build up from frame to frame.
    tempoDecorrido = std::max(tempoDecorrido, LerRelogio());
    pontosAtuais = std::max(0.0, PontosAos(tempoDecorrido));
    pontosMaxAtingidos = std::max(pontosMaxAtingidos, pontosAtuais);
}

void HudTimerAndPoints::Update() {
    // Once ended, the fixed result is drawn in place of the live values, and nothing below can
    // move it.
    if (terminou) {
        AtualizarHudFixo();
        return;
    }
    // While a phone's app is away the clock holds its last reading; the time away is charged on
    // the way back (by the clock itself, and the pause guard for what it did not see). A desktop
    // window out of focus goes on showing it run.
    if (!missaoAtiva || tempoPausado || GetWorld().GameTimeStopped()) return;
    Avancar();
    AtualizarHud();
    if ((pontosAtuais <= 0 || tempoDecorrido >= TempoTotalDinamico()) && FimPermitido())
        FimPorPontosEsgotados();
}

bool HudTimerAndPoints::FimPermitido() const {
    // While the end is held back, the unclamped stock decides: at -10000 a right answer would give
    // 20000, so the mission goes on; at -30000 it would give 0, so it ends.
    return !reterFim_ || PontosAos(tempoDecorrido) + pontosPorRespostaCerta <= 0;
}

void HudTimerAndPoints::OnApplicationEvent(engine::AppEvent event) {
    bool sai = event == engine::AppEvent::Background || event == engine::AppEvent::FocusLost;
    // Only notes the reading; the clock is not stopped. AplicarPenalizacaoTempoFora later uses it
    // to tell how much of the absence was already counted.
    if (sai && missaoAtiva && !terminou) saidaSegundos_ = LerRelogio();
}

void HudTimerAndPoints::AdicionarPontosRespostaCerta() {
    if (!missaoAtiva || terminou || pontosAtuais <= 0) return;
    // ajuste_ raises the stock and bonusPontosTotal lengthens the mission, so both must grow
    // together. Adding to pontosAtuais alone would be lost at the next Avancar, which recomputes
    // it.
    ajuste_ += pontosPorRespostaCerta;
    bonusPontosTotal += pontosPorRespostaCerta;
    pontosAtuais = std::max(0.0, PontosAos(tempoDecorrido));
    pontosMaxAtingidos = std::max(pontosMaxAtingidos, pontosAtuais);
    AtualizarHud();
}

void HudTimerAndPoints::SubtrairPontosRespostaErrada() {
    if (!missaoAtiva || terminou || pontosAtuais <= 0) return;
    // Only the stock falls; bonusPontosTotal keeps its value, so the time limit stays the same.
    ajuste_ -= pontosPorRespostaErrada;
    pontosAtuais = std::max(0.0, PontosAos(tempoDecorrido));
    AtualizarHud();
    if (pontosAtuais <= 0) FimPorPontosEsgotados();
}

void HudTimerAndPoints::AplicarPenalizacaoTempoFora(double segundosFora) {
    if (!missaoAtiva || terminou || segundosFora <= 0) return;
    // The clock went on counting while the app was away (a suspend too, where the platform
    // tells it): only the part of the stamp's time it did not see is charged on top.
    double visto = saidaSegundos_ >= 0 ? std::max(0.0, LerRelogio() - saidaSegundos_) : 0;
    // Each noted departure is used once; a second charge without a new one is added in full.
    saidaSegundos_ = -1;
    // If the stamp says 40 s away and the clock saw 25, 15 are added. If the clock saw 40 or more,
    // nothing is.
    if (segundosFora > visto) acrescimo_ += segundosFora - visto;
    Avancar();
    AtualizarHud();
    if ((pontosAtuais <= 0 || tempoDecorrido >= TempoTotalDinamico()) && FimPermitido())
        FimPorPontosEsgotados();
}

void HudTimerAndPoints::FimPorPontosEsgotados() {
    // The flags below are set before the popup is called, so a call back into this method or
    // TerminarMissaoFixarResultado returns at once and the end is handled once.
    if (jaDisparouFim) return;
    pontosAtuais = 0;
    pontosFinalFixado = 0;
    jaDisparouFim = true;
    missaoAtiva = false;
    terminou = true;
    tempoPausado = true;
    // A late frame may read past the limit: 180.02 s against a limit of 180 is fixed as 180.00.
    int64_t cs = TempoMissao::Centisegundos(std::min(tempoDecorrido, TempoTotalDinamico()));
    // Never a centisecond before the stock reached zero, where the server would count a few
    // points that the player was shown as none.
    if (taxaDecrescimoPorSegundo > 0.0001) {
        // After one wrong answer, zero falls at (180000 - 30000) / 1000 = 150 s, or 15000
        // centiseconds. The small subtraction keeps floating-point noise just above a whole number
        // from rounding up to 15001.
        double zero = (double(pontosIniciais) + ajuste_) / taxaDecrescimoPorSegundo;
        cs = std::max(cs, int64_t(std::ceil(zero * 100 - 1e-7)));
    }
    tempoFinalFixado = double(cs) / 100;
    // The answers must be fixed before the HUD is drawn, since Mostrar reads the fixed counts once
    // terminou is set. The popup comes last, when the result is complete.
    FixarRespostas();
    AtualizarHudFixo();
    if (PerguntaPopupController* popup = Popup())
        popup->ForcarFimPorPontosZero();
    else
        engine::Log::Error(
            "HudTimerAndPoints -> popupController não encontrado para terminar missão.");
}

void HudTimerAndPoints::TerminarMissaoFixarResultado() {
    // The first end wins: a result already fixed, here or by the stock running out, is not
    // replaced.
    if (terminou) return;
    // Takes a last reading so the result does not stop at the previous frame; a paused or stopped
    // clock keeps the time it held.
    if (missaoAtiva && !tempoPausado && !GetWorld().GameTimeStopped()) Avancar();
    // Fixed on the centisecond the finish sends, with the points of that very time.
    tempoFinalFixado = double(TempoMissao::Centisegundos(tempoDecorrido)) / 100;
    // Points come from the rounded time, not the raw one: 95.254 s is fixed as 95.25, giving 84750
    // with the defaults and no answers, where the raw time would give 84746.
    pontosFinalFixado = engine::RoundToIntHalfEven(std::max(0.0, PontosAos(tempoFinalFixado)));
    missaoAtiva = false;
    terminou = true;
    tempoPausado = true;
    FixarRespostas();
    AtualizarHudFixo();
}

void HudTimerAndPoints::FixarRespostas() {
    certasFixadas_ = MissionRun::Of(Services()).RespostasCertas;
    erradasFixadas_ = MissionAnswerLog::Of(Services()).GetErradas(certasFixadas_);
}

void HudTimerAndPoints::PararTempoMissao() {
    // terminou stays false, so GetPontosFinais still gives the current stock and a result can
    // still be fixed afterwards.
    tempoPausado = true;
}

int32_t HudTimerAndPoints::GetPontosFinais() const {
    if (terminou) return pontosFinalFixado;
    return engine::RoundToIntHalfEven(std::max(0.0, pontosAtuais));
}

float HudTimerAndPoints::GetTempoTotalFloat() const {
    return float(terminou ? tempoFinalFixado : tempoDecorrido);
}

bool HudTimerAndPoints::MissaoTerminou() const {
    return terminou || MissionState::Of(Services()).MissaoTerminada;
}

void HudTimerAndPoints::AtualizarHud() {
    Mostrar(pontosAtuais, tempoDecorrido);
}

void HudTimerAndPoints::AtualizarHudFixo() {
    Mostrar(double(pontosFinalFixado), tempoFinalFixado);
}

void HudTimerAndPoints::Mostrar(double pontos, double tempo) {
    // The bar shows the stock as a share of its highest value so far: 150000 against a peak of
    // 200000 fills 0.75. A peak near zero shows an empty bar and avoids dividing by it.
    if (auto* slider = sliderPontos.Get())
        slider->SetValueWithoutNotify(
            pontosMaxAtingidos <= 0.01 ? 0.0f
                                       : float(std::clamp(pontos / pontosMaxAtingidos, 0.0, 1.0)));
    char buf[64];
    if (auto* t = txtPontos.Get()) {
        int n = std::snprintf(buf, sizeof buf, "Pontos: %d", engine::RoundToIntHalfEven(pontos));
        // snprintf returns the length it wanted, which may exceed the buffer, or a negative number
        // on failure; the clamp covers both.
        bufPontos_.assign(buf, size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
        t->SetText(bufPontos_);
    }
    if (auto* t = txtTempoTotal.Get()) {
        int n = std::snprintf(buf, sizeof buf, "Tempo Total: ");
        // The time is written right after the 13-character label, leaving 51 of the 64 bytes,
        // above the 32 the writer asks for.
        n += EscreverTempoHud(tempo, buf + n, int(sizeof buf) - n);
        bufTempo_.assign(buf, size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
        t->SetText(bufTempo_);
    }
    if (auto* t = txtRespostasCertas.Get()) {
        // After the end the fixed counts are used, because the live ones may be cleared while the
        // HUD is still drawn.
        int certas = terminou ? certasFixadas_ : MissionRun::Of(Services()).RespostasCertas;
        int erradas =
            terminou ? erradasFixadas_ : MissionAnswerLog::Of(Services()).GetErradas(certas);
        int n = std::snprintf(buf, sizeof buf, "Certas: %d | Erradas: %d", certas, erradas);
        bufRespostas_.assign(buf, size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
        t->SetText(bufRespostas_);
    }
}

}  // namespace agente
