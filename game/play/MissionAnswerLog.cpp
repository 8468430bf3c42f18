// The answer log's slots.
#include "game/play/MissionAnswerLog.h"

#include <algorithm>

#include "engine/util/Text.h"
#include "game/play/MissionPlay.h"

namespace agente {
namespace {

// The array starts with indeterminate values, so the fill must come before any read.
std::array<int, MissionAnswerLog::kSlots> NoQuestions() {
    std::array<int, MissionAnswerLog::kSlots> ids;
    ids.fill(-1);
    return ids;
}

// Slot numbers count from 1, so this guards each `n - 1` index: 1 and 8 reach elements 0 and 7,
// while 0 and 9 are turned away.
bool InRange(int n) {
    return n >= 1 && n <= MissionAnswerLog::kSlots;
}

}  // namespace

MissionAnswerLog& MissionAnswerLog::Of(engine::EngineServices& services) {
    return MissionPlay::Of(services).answers;
}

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

// -1 means either an unused slot or a number out of range; the caller cannot tell which.
int MissionAnswerLog::GetPergunta(int n) const {
    return InRange(n) ? PerguntaIds[n - 1] : -1;
}

std::string MissionAnswerLog::GetResposta(int n) const {
    return InRange(n) ? RespostasDadas[n - 1] : std::string();
}

// Counts filled slots, not the highest one: answers in slots 1 and 3 alone give 2.
int MissionAnswerLog::GetTotalRespondidas() const {
    return int(std::count_if(RespostasDadas.begin(), RespostasDadas.end(),
                             [](const std::string& r) { return !engine::IsBlank(r); }));
}

// With 5 answered and 3 right this gives 2; with 2 answered and 3 right the difference is -1 and
// the result 0.
int MissionAnswerLog::GetErradas(int certas) const {
    return std::max(0, GetTotalRespondidas() - certas);
}

}  // namespace agente
