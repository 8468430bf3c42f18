// The run's question counters.
#include "game/play/MissionRun.h"

#include "game/play/MissionPlay.h"

namespace agente {

// Steps the current question up to the total and counts right answers; with a total of 8,
// advancing from 7 gives 8, and advancing again stays at 8.
MissionRun& MissionRun::Of(engine::EngineServices& services) {
    return MissionPlay::Of(services).run;
}

void MissionRun::ResetRun() {
    PerguntaAtual = 1;
    RespostasCertas = 0;
}

void MissionRun::Acertou() {
    ++RespostasCertas;
}

bool MissionRun::EstaNaUltimaPergunta() const {
    return PerguntaAtual == TotalPerguntas;
}

void MissionRun::ProximaPergunta() {
    if (PerguntaAtual < TotalPerguntas) ++PerguntaAtual;
}

}  // namespace agente
