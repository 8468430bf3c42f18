// How long the mission's start, cancel and finish calls wait for the server, so that a server
// that never answers cannot leave "Voltar à Base" or a card's play action hanging.
#pragma once

namespace agente {

inline constexpr double kMissionRequestTimeoutSeconds = 30.0;

}  // namespace agente
