// What the UFO spawner needs from the missions: the prize the mission is played for, as the
// mission card left it in the preference store. The missions subsystem implements it; the scene
// builder hands the spawner its implementation.
#pragma once
#include <string>

namespace engine {
struct EngineServices;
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
    // Reads the run's current prize from its preference store (0, "" and 0 when absent).
    virtual PremioEmJogo Carregar(engine::EngineServices& services) = 0;
};

}  // namespace agente
