// The run's answer log: eight slots of question id and answer ("1", "2" or "3"), slot n for
// question number n. It travels with the finish call.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace engine {
struct EngineServices;
}

namespace agente {

class MissionAnswerLog {
public:
    static constexpr int kSlots = 8;

    MissionAnswerLog() { ResetLog(); }

    // The run's log.
    static MissionAnswerLog& Of(engine::EngineServices& services);

    // Slot n is at index n - 1. -1: no question; "": no answer.
    std::array<int, kSlots> PerguntaIds;
    std::array<std::string, kSlots> RespostasDadas;

    void ResetLog();
    void Reset() { ResetLog(); }
    // n outside 1 to 8 is ignored.
    void SetPergunta(int n, int idPergunta);
    void SetResposta(int n, std::string_view resposta);
    // -1 and "" outside 1 to 8.
    int GetPergunta(int n) const;
    std::string GetResposta(int n) const;
    // Slots whose answer is not empty or white space.
    int GetTotalRespondidas() const;
    // Answered slots minus `certas`, never below 0.
    int GetErradas(int certas) const;
};

}  // namespace agente
