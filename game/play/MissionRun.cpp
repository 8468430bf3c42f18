// The run's question counters.
#include "game/play/MissionRun.h"

namespace agente {

// Counts the run in plain statics: ResetRun leaves the total alone, and with 8 questions
// ProximaPergunta stops at 8, where EstaNaUltimaPergunta turns true.
int32_t MissionRun::TotalPerguntas = 8;
int32_t MissionRun::PerguntaAtual = 1;
int32_t MissionRun::RespostasCertas = 0;

void MissionRun::ResetRun() {
    PerguntaAtual = 1;
    RespostasCertas = 0;
}

void MissionRun::Acertou() {
    ++RespostasCertas;
}

bool MissionRun::EstaNaUltimaPergunta() {
    return PerguntaAtual == TotalPerguntas;
}

void MissionRun::ProximaPergunta() {
    if (PerguntaAtual < TotalPerguntas) ++PerguntaAtual;
}

}  // namespace agente
