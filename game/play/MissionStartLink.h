// What a mission card's play action asks of the play room, for the mission list scene to wire:
// deliver a result still stored on the device, then open a mission session on the server and
// store it. The missions room sits below the play room, so the card reaches this through the
// function its scene wires.
#pragma once
#include <functional>
#include <string>

#include "engine/async/Routine.h"

namespace engine {
class World;
}

namespace agente {

class MissionStartLink {
public:
    static constexpr const char* kMsgPendenteNaoEnviado =
        "Existe um resultado pendente por enviar e o servidor do jogo ainda não o recebeu. Tente "
        "de novo daqui a pouco.";
    static constexpr const char* kMsgPendenteSemRede =
        "Existe um resultado pendente por enviar. Ligue o dispositivo a uma rede e tente de "
        "novo.";
    static constexpr const char* kMsgPendenteDeOutro =
        "Existe um resultado pendente de outro agente neste dispositivo.";

    // Reports (true, msg) once the server accepted the start and the session is stored;
    // (false, the reason) otherwise. No report when an expired login ended the session.
    // The clients and the stores are `world`'s.
    static engine::Routine Iniciar(engine::World& world, int idUsuario, int idPremio,
                                   std::function<void(bool, const std::string&)> onDone);

private:
    // Sends a result still stored on the device: (true) when none waits or it is settled now.
    static engine::Routine EnviarResultadoPendente(engine::World& world, int idUsuario,
                                                   bool& podeIniciar, std::string& porque);
};

}  // namespace agente
