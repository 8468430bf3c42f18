// The pending-result resume.
#include "game/play/MissionPendingResume.h"

#include "game/play/MissionPersistence.h"
#include "game/play/PerguntaPopupController.h"

namespace agente {

// Hands the stored record to the popup without changing or deleting it, so when the popup is gone
// the result stays stored and false is returned.
bool MissionPendingResume::Retomar() {
    MissionPendingData record = MissionPersistence::Load(Services().preferences);
    if (!record.existeResultadoPendente) return false;
    PerguntaPopupController* popup = popupController.Get();
    if (!popup) return false;
    popup->MostrarResultadoPendenteParaEnvio(record);
    return true;
}

}  // namespace agente
