// The mission's points and clock: a stock of points that drains at a constant rate from "GO", a
// right answer refilling it and lengthening the mission, a wrong one taking points away, time
// spent outside the app charged on return, and the result fixed at the end. Shows the points bar,
// the points, the elapsed time and the right/wrong answers.
//
// The time is read from the run's steady clock (suspends included), not summed from frame times:
// a stalled frame or a stopped process counts whole, and only what that clock did not see (the
// UTC stamp's time away beyond it) is charged on top. The stock is worked out from that time in
// doubles, and the result is fixed on a whole centisecond, the time the finish sends, with the
// points of that time: the HUD, the summary and the figures sent agree with the server's count.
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

    double tempoDecorrido = 0;
    double pontosAtuais = 0;
    double pontosMaxAtingidos = 0;
    double taxaDecrescimoPorSegundo = 0;
    double bonusPontosTotal = 0;
    bool missaoAtiva = false;
    bool terminou = false;
    bool jaDisparouFim = false;
    bool tempoPausado = false;
    int32_t pontosFinalFixado = 0;
    double tempoFinalFixado = 0;

    // Starts the clock at "GO"; `segundosDesdeGo`: how long ago GO fell (a fair mission's GO is
    // the server's instant, which the countdown may meet a frame or more late).
    void IniciarMissao(double segundosDesdeGo = 0);
    // While an answer is on its way to the server (fair play), a stock that reaches zero ends
    // the mission only once that answer could not keep it above zero any more: the server may
    // have counted it.
    void ReterFim(bool reter) { reterFim_ = reter; }
    void AdicionarPontosRespostaCerta();
    // A fall to zero ends the mission at once.
    void SubtrairPontosRespostaErrada();
    // Stops the clock without fixing a result (the official end).
    void PararTempoMissao();
    void TerminarMissaoFixarResultado();
    // Charges `segundosFora` seconds spent outside the app, less what the clock counted since the
    // app left; may end the mission.
    void AplicarPenalizacaoTempoFora(double segundosFora);
    int32_t GetPontosFinais() const;
    float GetTempoTotalFloat() const;
    bool MissaoTerminou() const;
    // The base duration plus what the right answers added.
    double TempoTotalDinamico() const;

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
    void OnApplicationEvent(engine::AppEvent event) override;

private:
    // The clock's seconds since "GO", with what was charged on top.
    double LerRelogio() const;
    // Brings the time and the stock to the clock's reading.
    void Avancar();
    // The stock at `segundos`: the start, what the answers added and took, less the drain.
    double PontosAos(double segundos) const;
    // Fixes the result at `segundos`, rounded to the centisecond the finish sends.
    void Fixar(double segundos);
    void AtualizarHud();
    void AtualizarHudFixo();
    void Mostrar(double pontos, double tempo);
    void FimPorPontosEsgotados();
    PerguntaPopupController* Popup();

    int64_t inicioNanos_ = 0;
    // Charged time away that the clock did not see.
    double acrescimo_ = 0;
    // What the answers added and took from the stock (bonusPontosTotal less the wrong answers').
    double ajuste_ = 0;
    // The clock's reading when the app last left, until the charge on its return (< 0: none).
    double saidaSegundos_ = -1;
    bool reterFim_ = false;
    // Whether the stock at zero ends the mission now (see ReterFim).
    bool FimPermitido() const;

    // The answers as they stood when the result was fixed (the answer log goes once the result
    // is delivered, while the summary may still be showing).
    int32_t certasFixadas_ = 0, erradasFixadas_ = 0;
    void FixarRespostas();
    // Reused text buffers: a frame of the running clock formats without allocating.
    std::string bufPontos_, bufTempo_, bufRespostas_;
};

}  // namespace agente
