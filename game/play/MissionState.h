// The mission's flags for the run: whether it runs, whether a question (or an end screen) is
// showing, and whether it is over. Read and written on the main thread.
#pragma once

namespace engine {
struct EngineServices;
}

namespace agente {

struct MissionState {
    bool MissaoAtiva = true;
    bool PerguntaAberta = false;
    bool MissaoTerminada = false;

    // The run's flags.
    static MissionState& Of(engine::EngineServices& services);
};

}  // namespace agente
