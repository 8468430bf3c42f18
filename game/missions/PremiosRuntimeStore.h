// The last prize catalogue the mission list fetched, kept in memory for a short reuse when the
// player comes back to the list. Kept for the run; never persisted.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/LocalDateTime.h"
#include "game/missions/PremioModelDTO.h"

namespace engine {
class WallClock;
struct EngineServices;
}  // namespace engine

namespace agente {

class PremiosRuntimeStore {
public:
    using Lista = std::shared_ptr<std::vector<PremioModelDTO>>;

    // The run's catalogue.
    static PremiosRuntimeStore& Of(engine::EngineServices& services);

    // True when a non-empty list is stored and fewer than `segundos` have passed since its Set.
    bool TemCacheValida(double segundos, const engine::WallClock& clock) const;
    // Keeps `lista` itself (not a copy; a new empty list when absent) and stamps the time.
    void Set(Lista lista, const engine::WallClock& clock);
    // The stored list, or a new empty one (not stored) when there is none.
    Lista Get() const;
    void Clear();
    engine::LocalDateTime UltimaAtualizacao() const { return ultimaAtualizacao_; }

private:
    Lista premios_ = std::make_shared<std::vector<PremioModelDTO>>();
    engine::LocalDateTime ultimaAtualizacao_ = engine::MinLocalDateTime();
};

}  // namespace agente
