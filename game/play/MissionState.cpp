// The flags' values at process start.
#include "game/play/MissionState.h"

namespace agente {

bool MissionState::MissaoAtiva = true;
bool MissionState::PerguntaAberta = false;
bool MissionState::MissaoTerminada = false;

}  // namespace agente
