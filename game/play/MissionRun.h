// The run's question counters: how many questions a mission has, which one is current and how
// many were answered right. Reset by the gameplay bootstrap.
#pragma once
#include <cstdint>

namespace engine {
struct EngineServices;
}

namespace agente {

class MissionRun {
public:
    int32_t TotalPerguntas = 8;
    // Counted from 1.
    int32_t PerguntaAtual = 1;
    int32_t RespostasCertas = 0;

    // The run's counters.
    static MissionRun& Of(engine::EngineServices& services);

    // Current question 1, no right answers (the total is the bootstrap's to set).
    void ResetRun();
    void Acertou();
    bool EstaNaUltimaPergunta() const;
    // Moves on only while below the total, so the last question stays current.
    void ProximaPergunta();
};

}  // namespace agente
