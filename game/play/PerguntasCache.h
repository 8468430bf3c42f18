// The question bank filed by region for the popup's draws: each region's questions in a random
// order fixed at load, the ids already drawn there (no repeat until the region is used up), and
// every question by id. Kept for the run; survives scene changes.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/PerguntaDTO.h"

namespace engine {
class Random;
struct EngineServices;
}  // namespace engine

namespace agente {

class PerguntasCache {
public:
    // The run's bank.
    static PerguntasCache& Of(engine::EngineServices& services);

    std::map<std::string, std::vector<PerguntaDTO>, std::less<>> perguntasPorLocal;
    std::map<std::string, std::set<int32_t>, std::less<>> usadosPorLocal;
    std::map<int32_t, PerguntaDTO> porId;

    // Rebuilds the region lists and empties the used sets. Questions with a blank region are
    // filed nowhere (they stay reachable by id).
    void Carregar5PorLocalizacao(const std::vector<PerguntaDTO>& perguntas);
    void IndexarPorId(const std::vector<PerguntaDTO>& perguntas);
    // A question of the region not drawn since the region was last used up; a global draw
    // (which marks nothing) for a blank or unknown region; none when the cache is empty.
    std::optional<PerguntaDTO> SorteiaNaoRepetida(std::string_view localizacao);
    std::optional<PerguntaDTO> TryGetById(int32_t id) const;

    // The random source of the shuffles and draws (the shared one unless a test sets another).
    void SetRandom(engine::Random* random) { random_ = random; }

private:
    std::optional<PerguntaDTO> SorteioGlobal();
    engine::Random& Rng();

    engine::Random* random_ = nullptr;
};

}  // namespace agente
