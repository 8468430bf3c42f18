// What the UFO spawner needs from the missions: the prize the mission is played for, as the
// mission card left it in the preference store. The missions subsystem implements it; the scene
// builder hands the spawner its implementation.
#pragma once
#include <string>

namespace engine {
class Preferences;
}

namespace agente {

struct PremioEmJogo {
    int id = 0;
    std::string nome;
    int custoTokens = 0;
};

class IPremioAtual {
public:
    virtual ~IPremioAtual() = default;
    // Reads the current prize from `prefs` (0, "" and 0 when absent).
    virtual PremioEmJogo Carregar(const engine::Preferences& prefs) = 0;
};

}  // namespace agente
