// What a mission card asks of the list that shows it: the balance label, the connectivity test,
// the queue its mission-state request waits in, the balance's version, the way into a mission and
// into the provisional ranking. The mission list implements it; a card holds it through a handle,
// so a card whose list is gone asks nothing.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/async/Routine.h"
#include "engine/scene/Handle.h"

namespace engine {
class World;
}

namespace agente {

class RequestSlots;

class IMissionList {
public:
    virtual ~IMissionList() = default;

    // The life of the object behind the interface (what a handle reads).
    virtual const std::shared_ptr<engine::LifeToken>& Life() const = 0;

    // Sets the balance label from the stored balance.
    virtual void AtualizarTxtTokens() = 0;
    // The device has a network.
    virtual bool TemInternet() const = 0;
    // The queue the cards' mission-state requests wait in (none: a card asks at once).
    virtual const std::shared_ptr<RequestSlots>& FilaEstados() const = 0;
    // Bumped whenever a card changes the stored balance itself (a sign-up): a mission-state
    // answer sent before that carries an older balance and must not overwrite it.
    virtual int VersaoSaldo() const = 0;
    virtual void SaldoAlterado() = 0;

    using OnInicio = std::function<void(bool aceite, const std::string& mensagem)>;
    // Opens a mission session for the player on the server and stores it, reporting once; an
    // empty routine when the list has nothing wired to start one (`PodeIniciarMissao`).
    virtual bool PodeIniciarMissao() const = 0;
    virtual engine::Routine IniciarMissao(engine::World& world, int idUsuario, int idPremio,
                                          OnInicio onDone) = 0;
    // Opens the provisional ranking of a prize.
    virtual void AbrirRankingProvisorio(int idPremio) = 0;
};

}  // namespace agente
