// The detail screen's selection, in the run state.
#include "game/missions/PremioDetalheContext.h"

#include "engine/scene/EngineServices.h"
#include "engine/scene/RunState.h"

namespace agente {

PremioDetalheContext& PremioDetalheContext::Of(engine::EngineServices& services) {
    return services.run.Get<PremioDetalheContext>();
}

}  // namespace agente
