// The points-and-clock model and its HUD.
#include "game/play/HudTimerAndPoints.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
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
    return TempoMissao::EscreverRelogio(TempoMissao::Centisegundos(segundos), out, capacidade);
}

int HudTimerAndPoints::EscreverTempoPopup(double segundos, char* out, int capacidade) {
    return TempoMissao::EscreverRelogio(TempoMissao::Centisegundos(segundos), out, capacidade);
}

std::string HudTimerAndPoints::TextoTempoHud(double segundos) {
    char buf[48];
    int n = EscreverTempoHud(segundos, buf, sizeof buf);
    return std::string(buf, size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
}

std::string HudTimerAndPoints::TextoTempoPopup(double segundos) {
    char buf[48];
    int n = EscreverTempoPopup(segundos, buf, sizeof buf);
    return std::string(buf, size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
}

PerguntaPopupController* HudTimerAndPoints::Popup() {
    if (!popupController) popupController = GetWorld().FindObjectOfType<PerguntaPopupController>();
    return popupController.Get();
}

void HudTimerAndPoints::IniciarMissao() {
    Popup();
    tempoDecorrido = 0;
    bonusPontosTotal = 0;
    pontosAtuais = pontosMaxAtingidos = pontosIniciais;
    missaoAtiva = true;
    terminou = jaDisparouFim = tempoPausado = false;
    taxaDecrescimoPorSegundo =
        duracaoBaseSegundos > 0.01f ? pontosIniciais / duracaoBaseSegundos : 0;
    AtualizarHud();
}

float HudTimerAndPoints::TempoTotalDinamico() const {
    if (taxaDecrescimoPorSegundo <= 0.0001f) return duracaoBaseSegundos;
    return duracaoBaseSegundos + bonusPontosTotal / taxaDecrescimoPorSegundo;
}

void HudTimerAndPoints::Update() {
    if (terminou) {
        AtualizarHudFixo();
        return;
    }
    if (!missaoAtiva || tempoPausado) return;
    float dt = float(Time().deltaTime);
    tempoDecorrido += dt;
    pontosAtuais = std::max(0.0f, pontosAtuais - taxaDecrescimoPorSegundo * dt);
    pontosMaxAtingidos = std::max(pontosMaxAtingidos, pontosAtuais);
    AtualizarHud();
    if (pontosAtuais <= 0 || tempoDecorrido >= TempoTotalDinamico()) FimPorPontosEsgotados();
}

void HudTimerAndPoints::AdicionarPontosRespostaCerta() {
    if (!missaoAtiva || terminou || pontosAtuais <= 0) return;
    pontosAtuais += pontosPorRespostaCerta;
    bonusPontosTotal += pontosPorRespostaCerta;
    pontosMaxAtingidos = std::max(pontosMaxAtingidos, pontosAtuais);
    AtualizarHud();
}

void HudTimerAndPoints::SubtrairPontosRespostaErrada() {
    if (!missaoAtiva || terminou || pontosAtuais <= 0) return;
    pontosAtuais = std::max(0.0f, pontosAtuais - pontosPorRespostaErrada);
    AtualizarHud();
    if (pontosAtuais <= 0) FimPorPontosEsgotados();
}

void HudTimerAndPoints::AplicarPenalizacaoTempoFora(float segundosFora) {
    if (!missaoAtiva || terminou || segundosFora <= 0) return;
    tempoDecorrido += segundosFora;
    pontosAtuais = std::max(0.0f, pontosAtuais - taxaDecrescimoPorSegundo * segundosFora);
    AtualizarHud();
    if (pontosAtuais <= 0 || tempoDecorrido >= TempoTotalDinamico()) FimPorPontosEsgotados();
}

void HudTimerAndPoints::FimPorPontosEsgotados() {
    if (jaDisparouFim) return;
    pontosAtuais = 0;
    pontosFinalFixado = 0;
    jaDisparouFim = true;
    missaoAtiva = false;
    terminou = true;
    tempoPausado = true;
    tempoFinalFixado = std::min(tempoDecorrido, TempoTotalDinamico());
    AtualizarHudFixo();
    if (PerguntaPopupController* popup = Popup())
        popup->ForcarFimPorPontosZero();
    else
        engine::Log::Error(
            "HudTimerAndPoints -> popupController não encontrado para terminar missão.");
}

void HudTimerAndPoints::TerminarMissaoFixarResultado() {
    if (terminou) return;
    pontosFinalFixado = engine::RoundToIntHalfEven(std::max(0.0f, pontosAtuais));
    tempoFinalFixado = tempoDecorrido;
    missaoAtiva = false;
    terminou = true;
    tempoPausado = true;
    AtualizarHudFixo();
}

void HudTimerAndPoints::PararTempoMissao() {
    tempoPausado = true;
}

int32_t HudTimerAndPoints::GetPontosFinais() const {
    if (terminou) return pontosFinalFixado;
    return engine::RoundToIntHalfEven(std::max(0.0f, pontosAtuais));
}

float HudTimerAndPoints::GetTempoTotalFloat() const {
    return terminou ? tempoFinalFixado : tempoDecorrido;
}

bool HudTimerAndPoints::MissaoTerminou() const {
    return terminou || MissionState::MissaoTerminada;
}

void HudTimerAndPoints::AtualizarHud() {
    Mostrar(pontosAtuais, tempoDecorrido);
}

void HudTimerAndPoints::AtualizarHudFixo() {
    Mostrar(float(pontosFinalFixado), tempoFinalFixado);
}

void HudTimerAndPoints::Mostrar(float pontos, float tempo) {
    if (auto* slider = sliderPontos.Get())
        slider->SetValueWithoutNotify(
            pontosMaxAtingidos <= 0.01f ? 0 : std::clamp(pontos / pontosMaxAtingidos, 0.0f, 1.0f));
    char buf[64];
    if (auto* t = txtPontos.Get()) {
        int n = std::snprintf(buf, sizeof buf, "Pontos: %d", engine::RoundToIntHalfEven(pontos));
        bufPontos_.assign(buf, size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
        t->SetText(bufPontos_);
    }
    if (auto* t = txtTempoTotal.Get()) {
        int n = std::snprintf(buf, sizeof buf, "Tempo Total: ");
        n += EscreverTempoHud(tempo, buf + n, int(sizeof buf) - n);
        bufTempo_.assign(buf, size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
        t->SetText(bufTempo_);
    }
    if (auto* t = txtRespostasCertas.Get()) {
        int n =
            std::snprintf(buf, sizeof buf, "Certas: %d | Erradas: %d", MissionRun::RespostasCertas,
                          MissionAnswerLog::GetErradas(MissionRun::RespostasCertas));
        bufRespostas_.assign(buf, size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
        t->SetText(bufRespostas_);
    }
}

}  // namespace agente
