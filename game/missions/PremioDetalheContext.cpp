// The detail screen's process-wide selection.
#include "game/missions/PremioDetalheContext.h"

namespace agente {

int PremioDetalheContext::SelectedPremioId = -1;

}  // namespace agente
