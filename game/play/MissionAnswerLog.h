// The run's answer log: eight slots of question id and answer ("1", "2" or "3"), slot n for
// question number n. Process-wide plain state; it travels with the finish call.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace agente {

class MissionAnswerLog {
public:
    MissionAnswerLog() = delete;

    static constexpr int kSlots = 8;

    // Slot n is at index n - 1. -1: no question; "": no answer.
    static std::array<int, kSlots> PerguntaIds;
    static std::array<std::string, kSlots> RespostasDadas;

    static void ResetLog();
    static void Reset() { ResetLog(); }
    // n outside 1 to 8 is ignored.
    static void SetPergunta(int n, int idPergunta);
    static void SetResposta(int n, std::string_view resposta);
    // -1 and "" outside 1 to 8.
    static int GetPergunta(int n);
    static std::string GetResposta(int n);
    // Slots whose answer is not empty or white space.
    static int GetTotalRespondidas();
    // Answered slots minus `certas`, never below 0.
    static int GetErradas(int certas);
};

}  // namespace agente
