// What the run keeps about the mission being played: its flags, counters, answers, server
// session, official end and question bank, one of each per run (in the run state of the engine
// services). State a mission needs beyond these (a new kind of session, say) is a member here,
// not a holder of its own.
#pragma once
#include "game/play/JogoJustoEstado.h"
#include "game/play/MissionAnswerLog.h"
#include "game/play/MissionRun.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "game/play/MissionTimeRuntime.h"
#include "game/play/PerguntasCache.h"
#include "game/play/PerguntasRuntimeStore.h"

namespace engine {
struct EngineServices;
}

namespace agente {

struct MissionPlay {
    MissionState state;
    MissionRun run;
    MissionAnswerLog answers;
    MissionSessionRuntime session;
    MissionTimeRuntime time;
    PerguntasCache perguntas;
    PerguntasRuntimeStore perguntasPorId;
    JogoJustoEstado jogoJusto;

    // The run's mission play.
    static MissionPlay& Of(engine::EngineServices& services);
};

}  // namespace agente
