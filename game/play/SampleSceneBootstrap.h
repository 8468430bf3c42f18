// The gameplay scene's first frame, in a fixed order: the run reset and the question bank
// requested; then a stored pending result takes the screen (no countdown, no UFO); failing that,
// a scene opened without a mission session says so; only then does the countdown start.
//
// A server that announces fair play gets a fair mission: no bank (the server serves each
// question), GO asked of the server and the countdown to it.
#pragma once
#include <cstdint>
#include <string>

#include "engine/async/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace agente {

class MissionCountdownStart;
class MissionFairPlay;
class MissionPendingResume;
class PerguntaPopupController;

class SampleSceneBootstrap : public engine::Component {
public:
    int32_t totalPerguntas = 8;
    engine::Handle<MissionCountdownStart> countdown;
    engine::Handle<MissionPendingResume> pendingResume;
    engine::Handle<PerguntaPopupController> popup;
    engine::Handle<MissionFairPlay> jogoJusto;

    enum class EstadoPerguntas { AGuardar, Carregadas, Falhou };
    EstadoPerguntas Estado() const { return estado_; }
    // The bank arrived, or its requests ended without one.
    bool PerguntasResolvidas() const { return estado_ != EstadoPerguntas::AGuardar; }
    // The countdown may say "GO": the bank arrived, or it failed while the device still holds
    // an earlier mission's questions. A mission with no question never starts.
    bool PodeComecar() const;
    // Why the bank could not be had (the last request's message).
    const std::string& MotivoFalha() const { return motivoFalha_; }

    // The bank requests of one load: the first and two more after a wait that doubles.
    static constexpr int kTentativasPerguntas = 3;
    static constexpr double kPrimeiraEsperaSegundos = 1;

    // What the first frame chose.
    enum class Arranque { Missao, ResultadoPendente, SemMissao };
    Arranque Escolha() const { return escolha_; }

    // The run reset: answer log, flags, counters, the fair mission.
    void ReporEstado();
    // Whether the mission started in fair play (known once the countdown has started).
    bool JogoJusto() const { return jogoJustoEscolhido_; }

protected:
    void Start() override;

private:
    // `adiada`: from the next frame (a retry asked by a click runs outside the click).
    engine::Routine CarregarPerguntas(bool adiada = false);
    // The countdown started, for a fair mission or with the bank.
    void Comecar(bool justa);
    // Whether a mission started now speaks fair play.
    bool ServidorJusto() const;
    void PararVigia();

    EstadoPerguntas estado_ = EstadoPerguntas::AGuardar;
    std::string motivoFalha_;
    Arranque escolha_ = Arranque::Missao;
    bool jogoJustoEscolhido_ = false;
};

}  // namespace agente
