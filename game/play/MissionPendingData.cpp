// The pending record's copy of the answer log.
#include "game/play/MissionPendingData.h"

#include "game/play/MissionAnswerLog.h"

namespace agente {

void MissionPendingData::CopiarDoAnswerLog(const MissionAnswerLog& log) {
    for (int n = 1; n <= MissionAnswerLog::kSlots; ++n) {
        perguntaIds[n - 1] = log.GetPergunta(n);
        respostasDadas[n - 1] = log.GetResposta(n);
    }
}

}  // namespace agente
