// The catalogue store's reuse window.
#include "game/missions/PremiosRuntimeStore.h"

#include "engine/core/WallClock.h"
#include "engine/util/DateParse.h"

namespace agente {

// Keeps one catalogue list with the local time it was stored, and tells whether it is recent
// enough to reuse. Set and Clear change the list and the time together. Get shares the stored
// list, so a caller's edits to it show for every other holder.
PremiosRuntimeStore::Lista PremiosRuntimeStore::premios_ =
    std::make_shared<std::vector<PremioModelDTO>>();
engine::LocalDateTime PremiosRuntimeStore::ultimaAtualizacao_ = engine::MinLocalDateTime();

bool PremiosRuntimeStore::TemCacheValida(double segundos, const engine::WallClock& clock) {
    // An empty list is not reusable however new it is.
    if (!premios_ || premios_->empty()) return false;
    // The limit is exclusive: with `segundos` 60, an age of 59 is valid and 60 is not.
    return ultimaAtualizacao_.SecondsUntil(clock.LocalNow()) < segundos;
}

void PremiosRuntimeStore::Set(Lista lista, const engine::WallClock& clock) {
    premios_ = lista ? std::move(lista) : std::make_shared<std::vector<PremioModelDTO>>();
    ultimaAtualizacao_ = clock.LocalNow();
}

PremiosRuntimeStore::Lista PremiosRuntimeStore::Get() {
    return premios_ ? premios_ : std::make_shared<std::vector<PremioModelDTO>>();
}

void PremiosRuntimeStore::Clear() {
    premios_ = std::make_shared<std::vector<PremioModelDTO>>();
    ultimaAtualizacao_ = engine::MinLocalDateTime();
}

}  // namespace agente
