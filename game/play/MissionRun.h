// The run's question counters: how many questions a mission has, which one is current and how
// many were answered right. Process-wide plain state, reset by the gameplay bootstrap.
#pragma once
#include <cstdint>

namespace agente {

class MissionRun {
public:
    MissionRun() = delete;

    static int32_t TotalPerguntas;
    // Counted from 1.
    static int32_t PerguntaAtual;
    static int32_t RespostasCertas;

    // Current question 1, no right answers (the total is the bootstrap's to set).
    static void ResetRun();
    static void Acertou();
    static bool EstaNaUltimaPergunta();
    // Moves on only while below the total, so the last question stays current.
    static void ProximaPergunta();
};

}  // namespace agente
