// The body of an answer as the log keeps it: masked first (when the client's log lines are
// redacted), then, past a few kilobytes, only its head and its length, so that a ranking of a
// hundred thousand lines costs the log a line, not megabytes. The whole body goes to the log only
// when the setting "log_corpos_completos" asks for it (debugging).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {
class Settings;
}

namespace agente {

class CorpoParaLog {
public:
    CorpoParaLog() = delete;

    static constexpr const char* kCompletoSetting = "log_corpos_completos";
    // Bytes of a long body kept at its head.
    static constexpr size_t kCabeca = 4096;

    static void DeclareSettings(engine::Settings& settings);
    // The text the log line carries after its prefix.
    static std::string Texto(std::string_view corpo, bool redigir, bool completo);
    // The same, whole or cut as the run's settings say.
    static std::string Texto(const engine::Settings& settings, std::string_view corpo,
                             bool redigir);
};

}  // namespace agente
