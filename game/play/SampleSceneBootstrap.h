// The gameplay scene's first frame, in a fixed order: the run reset and the question bank
// requested; then a stored pending result takes the screen (no countdown, no UFO); failing that,
// a scene opened without a mission session says so; only then does the countdown start.
#pragma once
#include <cstdint>

#include "engine/async/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace agente {

class MissionCountdownStart;
class MissionPendingResume;
class PerguntaPopupController;

class SampleSceneBootstrap : public engine::Component {
public:
    int32_t totalPerguntas = 8;
    engine::Handle<MissionCountdownStart> countdown;
    engine::Handle<MissionPendingResume> pendingResume;
    engine::Handle<PerguntaPopupController> popup;

    enum class EstadoPerguntas { AGuardar, Carregadas, Falhou };
    EstadoPerguntas Estado() const { return estado_; }
    // The bank arrived or its request ended without one: the countdown may say "GO".
    bool PerguntasResolvidas() const { return estado_ != EstadoPerguntas::AGuardar; }

    // What the first frame chose.
    enum class Arranque { Missao, ResultadoPendente, SemMissao };
    Arranque Escolha() const { return escolha_; }

    // The run reset: answer log, flags, counters.
    void ReporEstado();

protected:
    void Start() override;

private:
    engine::Routine CarregarPerguntas();
    void PararVigia();

    EstadoPerguntas estado_ = EstadoPerguntas::AGuardar;
    Arranque escolha_ = Arranque::Missao;
};

}  // namespace agente
