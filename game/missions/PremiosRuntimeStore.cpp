// The catalogue store's reuse window.
#include "game/missions/PremiosRuntimeStore.h"

#include "engine/core/WallClock.h"
#include "engine/scene/EngineServices.h"
#include "engine/scene/RunState.h"
#include "engine/util/DateParse.h"

namespace agente {

// Keeps the last catalogue together with the local time it was stored, and judges reuse by that
// age. Get hands out the list however old it is, so a caller that cares about freshness asks
// TemCacheValida first.
PremiosRuntimeStore& PremiosRuntimeStore::Of(engine::EngineServices& services) {
    return services.run.Get<PremiosRuntimeStore>();
}

bool PremiosRuntimeStore::TemCacheValida(double segundos, const engine::WallClock& clock) const {
    if (!premios_ || premios_->empty()) return false;
    // The limit itself is already too old: with 60 seconds, an age of 59 passes and 60 does not.
    return ultimaAtualizacao_.SecondsUntil(clock.LocalNow()) < segundos;
}

void PremiosRuntimeStore::Set(Lista lista, const engine::WallClock& clock) {
    premios_ = lista ? std::move(lista) : std::make_shared<std::vector<PremioModelDTO>>();
    ultimaAtualizacao_ = clock.LocalNow();
}

PremiosRuntimeStore::Lista PremiosRuntimeStore::Get() const {
    return premios_ ? premios_ : std::make_shared<std::vector<PremioModelDTO>>();
}

void PremiosRuntimeStore::Clear() {
    // A new list replaces the old one instead of emptying it, so holders of a pointer from Get
    // keep their prizes.
    premios_ = std::make_shared<std::vector<PremioModelDTO>>();
    ultimaAtualizacao_ = engine::MinLocalDateTime();
}

}  // namespace agente
