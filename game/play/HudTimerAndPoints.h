// The mission's points and clock: a stock of points that drains at a constant rate from "GO", a
// right answer refilling it and lengthening the mission, a wrong one taking points away, time
// spent outside the app charged on return, and the result fixed at the end. Shows the points bar,
// the points, the elapsed time and the right/wrong answers.
#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace agente {

class PerguntaPopupController;

class HudTimerAndPoints : public engine::Component {
public:
    engine::Handle<engine::Slider> sliderPontos;
    engine::Handle<engine::Text> txtPontos;
    engine::Handle<engine::Text> txtTempoTotal;
    engine::Handle<engine::Text> txtRespostasCertas;
    engine::Handle<PerguntaPopupController> popupController;

    float pontosIniciais = 180000;
    float duracaoBaseSegundos = 180;
    float pontosPorRespostaCerta = 30000;
    float pontosPorRespostaErrada = 30000;

    float tempoDecorrido = 0;
    float pontosAtuais = 0;
    float pontosMaxAtingidos = 0;
    float taxaDecrescimoPorSegundo = 0;
    float bonusPontosTotal = 0;
    bool missaoAtiva = false;
    bool terminou = false;
    bool jaDisparouFim = false;
    bool tempoPausado = false;
    int32_t pontosFinalFixado = 0;
    float tempoFinalFixado = 0;

    // Starts the clock at "GO".
    void IniciarMissao();
    void AdicionarPontosRespostaCerta();
    // A fall to zero ends the mission at once.
    void SubtrairPontosRespostaErrada();
    // Stops the clock without fixing a result (the official end).
    void PararTempoMissao();
    void TerminarMissaoFixarResultado();
    // Charges `segundosFora` seconds spent outside the app; may end the mission.
    void AplicarPenalizacaoTempoFora(float segundosFora);
    int32_t GetPontosFinais() const;
    float GetTempoTotalFloat() const;
    bool MissaoTerminou() const;
    // The base duration plus what the right answers added.
    float TempoTotalDinamico() const;

    // "mm:ss.cc" below one hour, "hh:mm:ss.cc" from one hour on, from the centiseconds the
    // finish form sends (TempoMissao).
    static std::string TextoTempoHud(double segundos);
    // The same text, for the summary and the pending screen.
    static std::string TextoTempoPopup(double segundos);
    // Both into `out` (at least 32 bytes); the length written.
    static int EscreverTempoHud(double segundos, char* out, int capacidade);
    static int EscreverTempoPopup(double segundos, char* out, int capacidade);

protected:
    void Update() override;

private:
    void AtualizarHud();
    void AtualizarHudFixo();
    void Mostrar(float pontos, float tempo);
    void FimPorPontosEsgotados();
    PerguntaPopupController* Popup();

    // Reused text buffers: a frame of the running clock formats without allocating.
    std::string bufPontos_, bufTempo_, bufRespostas_;
};

}  // namespace agente
