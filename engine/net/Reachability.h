// Network reachability: whether the device has a way out, i.e. some network interface that is up,
// is not loopback and has an address. One per run (in its engine services); tests and --offline
// force that run's answer with an override.
#pragma once
#include <optional>

namespace engine {

class Reachability {
public:
    // The override when one is set, otherwise the real check.
    bool IsReachable() const;
    // The real check, ignoring any override.
    static bool CheckInterfaces();
    // true/false forces the answer; nullopt goes back to the real check.
    void SetOverride(std::optional<bool> reachable) { override_ = reachable; }
    std::optional<bool> Override() const { return override_; }

private:
    std::optional<bool> override_;
};

}  // namespace engine
