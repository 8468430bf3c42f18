// Forgets a mission on the device once it is settled: its session, its answer log and, unless
// the result still waits to be sent, the pending record.
#pragma once

namespace engine {
class Preferences;
}

namespace agente {

class MissionEnd {
public:
    MissionEnd() = delete;

    enum class Pending { Keep, Clear };

    // `Clear` of the mission session, `Reset` of the answer log and, with Pending::Clear, `Clear`
    // of the pending record. Saves the preference store.
    static void Forget(engine::Preferences& prefs, Pending pending);
};

}  // namespace agente
