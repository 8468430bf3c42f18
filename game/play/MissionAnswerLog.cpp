// The answer log's slots.
#include "game/play/MissionAnswerLog.h"

#include <algorithm>

#include "engine/util/Text.h"

namespace agente {
namespace {

// Keeps the run's questions and answers in two parallel static arrays, where callers use numbers
// from 1 and InRange guards each conversion to an index. The same empty state serves program start
// and ResetLog, so entries last until they are overwritten or reset.
std::array<int, MissionAnswerLog::kSlots> NoQuestions() {
    std::array<int, MissionAnswerLog::kSlots> ids;
    ids.fill(-1);
    return ids;
}

bool InRange(int n) {
    return n >= 1 && n <= MissionAnswerLog::kSlots;
}

}  // namespace

std::array<int, MissionAnswerLog::kSlots> MissionAnswerLog::PerguntaIds = NoQuestions();
std::array<std::string, MissionAnswerLog::kSlots> MissionAnswerLog::RespostasDadas{};

void MissionAnswerLog::ResetLog() {
    PerguntaIds = NoQuestions();
    RespostasDadas.fill("");
}

void MissionAnswerLog::SetPergunta(int n, int idPergunta) {
    if (InRange(n)) PerguntaIds[n - 1] = idPergunta;
}

void MissionAnswerLog::SetResposta(int n, std::string_view resposta) {
    if (InRange(n)) RespostasDadas[n - 1] = std::string(resposta);
}

int MissionAnswerLog::GetPergunta(int n) {
    return InRange(n) ? PerguntaIds[n - 1] : -1;
}

std::string MissionAnswerLog::GetResposta(int n) {
    return InRange(n) ? RespostasDadas[n - 1] : std::string();
}

// Counts answers, not questions: a slot with a question id but a blank answer is left out.
int MissionAnswerLog::GetTotalRespondidas() {
    return int(std::count_if(RespostasDadas.begin(), RespostasDadas.end(),
                             [](const std::string& r) { return !engine::IsBlank(r); }));
}

// With 5 answered and 3 right the result is 2; with 2 answered and 3 right, the -1 becomes 0.
int MissionAnswerLog::GetErradas(int certas) {
    return std::max(0, GetTotalRespondidas() - certas);
}

}  // namespace agente
