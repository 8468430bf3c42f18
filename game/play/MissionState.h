// The mission's process-wide flags: whether it runs, whether a question (or an end screen) is
// showing, and whether it is over. Plain static state read and written on the main thread.
#pragma once

namespace agente {

class MissionState {
public:
    MissionState() = delete;

    static bool MissaoAtiva;
    static bool PerguntaAberta;
    static bool MissaoTerminada;
};

}  // namespace agente
