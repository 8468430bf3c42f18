// Forgets a mission on the device once it is settled: its session, its answer log and, unless
// the result still waits to be sent, the pending record.
#pragma once

namespace engine {
struct EngineServices;
}

namespace agente {

class MissionEnd {
public:
    MissionEnd() = delete;

    enum class Pending { Keep, Clear };

    // `Clear` of the run's mission session, `Reset` of its answer log and, with Pending::Clear,
    // `Clear` of the pending record. Saves the preference store.
    static void Forget(engine::EngineServices& services, Pending pending);
};

}  // namespace agente
