// What the game server announced it adds to the plain protocol: the names of its additions, read
// once at boot and kept for the run. Empty until then, and for a server that announces nothing,
// in which case callers speak the plain protocol.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ServerFeatures {
public:
    // Replaces what was announced before (blank names are dropped).
    void Announce(std::vector<std::string> names);
    bool Has(std::string_view name) const;
    const std::vector<std::string>& Names() const { return names_; }
    void Clear() { names_.clear(); }

private:
    std::vector<std::string> names_;
};

}  // namespace engine
