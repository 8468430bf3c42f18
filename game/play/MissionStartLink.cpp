// The play action's reach into the play room: pending result first, then the mission start.
#include "game/play/MissionStartLink.h"

#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "game/net/ApiResultHolder.h"
#include "game/play/IniciarMissaoApi.h"
#include "game/play/MissionDelivery.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionSessionRuntime.h"

namespace agente {

engine::Routine MissionStartLink::EnviarResultadoPendente(engine::World& world, int idUsuario,
                                                          bool& podeIniciar, std::string& porque) {
    podeIniciar = true;
    MissionPendingData record = MissionPersistence::Load(world.Services().preferences);
    if (!record.existeResultadoPendente) co_return;
    podeIniciar = false;
    if (!MissionDelivery::PertenceA(record, idUsuario)) {
        porque = kMsgPendenteDeOutro;
        co_return;
    }
    MissionDelivery delivery(world);
    MissionDelivery::Delivery envio = delivery.Deliver(std::move(record));
    MissionDelivery::Result entrega = co_await envio;
    if (entrega.kept == MissionDelivery::Kept::LoginLost) co_return;  // the login scene takes over
    if (entrega.outcome == MissionDelivery::Outcome::Kept) {
        // Not settled: it stays on the device, and no new session opens meanwhile.
        porque = entrega.kept == MissionDelivery::Kept::TokenUnreadable
                     ? MissionDelivery::kTokenIlegivel
                 : entrega.kept == MissionDelivery::Kept::Offline ? kMsgPendenteSemRede
                                                                  : kMsgPendenteNaoEnviado;
        co_return;
    }
    // Delivered, or refused for good by the server: either way it is settled.
    podeIniciar = true;
}

engine::Routine MissionStartLink::Iniciar(engine::World& world, int idUsuario, int idPremio,
                                          std::function<void(bool, const std::string&)> onDone) {
    engine::Preferences& prefs = world.Services().preferences;
    IniciarMissaoApi* api = IniciarMissaoApi::GetOrCreateInstance(world);
    if (!api) {
        onDone(false, "Erro: IniciarMissaoApi não encontrado.");
        co_return;
    }
    // A result still waiting on the device goes first: a new session would otherwise open (and
    // count as played) while the gameplay scene shows the pending result instead.
    bool podeIniciar = true;
    std::string porque;
    engine::Routine pendente = EnviarResultadoPendente(world, idUsuario, podeIniciar, porque);
    co_await pendente;
    if (!podeIniciar) {
        if (!porque.empty()) onDone(false, porque);
        co_return;
    }
    ApiResultHolder<IniciarMissaoResponse> r;
    engine::Routine pedido = api->IniciarMissao(idUsuario, idPremio, r.Callback());
    co_await pedido;
    if (!r.finished) co_return;
    if (r.ok && r.answer && r.answer->ok) {
        MissionSessionRuntime::Of(world.Services())
            .Set(prefs, r.answer->id_usuario, r.answer->id_premio, r.answer->token_sessao);
        onDone(true, r.message);
        co_return;
    }
    onDone(false, r.message);
}

}  // namespace agente
