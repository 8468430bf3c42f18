// The last prize catalogue the mission list fetched, kept in memory for a short reuse when the
// player comes back to the list. Plain static state; never persisted.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/LocalDateTime.h"
#include "game/missions/PremioModelDTO.h"

namespace engine {
class WallClock;
}

namespace agente {

class PremiosRuntimeStore {
public:
    using Lista = std::shared_ptr<std::vector<PremioModelDTO>>;

    PremiosRuntimeStore() = delete;

    // True when a non-empty list is stored and fewer than `segundos` have passed since its Set.
    static bool TemCacheValida(double segundos, const engine::WallClock& clock);
    // Keeps `lista` itself (not a copy; a new empty list when absent) and stamps the time.
    static void Set(Lista lista, const engine::WallClock& clock);
    // The stored list, or a new empty one (not stored) when there is none.
    static Lista Get();
    static void Clear();
    static engine::LocalDateTime UltimaAtualizacao() { return ultimaAtualizacao_; }

private:
    static Lista premios_;
    static engine::LocalDateTime ultimaAtualizacao_;
};

}  // namespace agente
