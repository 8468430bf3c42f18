// Network reachability: whether the device has a way out, i.e. some network interface that is up,
// is not loopback and has an address. Tests and --offline force the answer with an override.
#pragma once
#include <optional>

namespace engine {

class Reachability {
public:
    // The override when one is set, otherwise the real check.
    static bool IsReachable();
    // The real check, ignoring any override.
    static bool CheckInterfaces();
    // true/false forces the answer; nullopt goes back to the real check.
    static void SetOverride(std::optional<bool> reachable);
    static std::optional<bool> Override();
};

}  // namespace engine
