// The objects the boot scene carries: the session guard, every placed server client at top
// level, so each becomes its single instance and lives across scenes, the background music, the
// display components and the close button's exit popup; and the player's text size put in force.
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "game/account/AuthSessionGuard.h"
#include "game/account/ForgotPasswordApi.h"
#include "game/account/LoginApiService.h"
#include "game/account/PremioGratisDiarioApi.h"
#include "game/account/RegisterApi.h"
#include "game/menu/BackgroundMusicManager.h"
#include "game/menu/MobileSceneOrientation.h"
#include "game/menu/MusicaFundo.h"
#include "game/menu/PaypalApi.h"
#include "game/menu/PerfilApi.h"
#include "game/menu/PerformanceLimiter.h"
#include "game/missions/InscreverMissaoApi.h"
#include "game/missions/MissaoEstadoApi.h"
#include "game/missions/PremioDetalheApi.h"
#include "game/missions/PremiosApiService.h"
#include "game/play/PerguntasApiService.h"
#include "game/results/ResultadoDetalheApi.h"
#include "game/results/ResultadosApiService.h"
#include "game/scenes/ExitPopupOnClose.h"
#include "game/scenes/GameScenes.h"
#include "game/session/Acessibilidade.h"

namespace agente {
namespace {

template <class Client>
void Place(engine::World& world) {
    if (Client::Instance(world)) return;
    world.CreateObject(Client::kName)->template AddComponent<Client>();
}

// The music player: the generated track (it joins the player when made), looping, at a volume that
// leaves the game's sounds above it.
void PlaceMusic(engine::World& world) {
    if (BackgroundMusicManager::Instance(world)) return;
    engine::GameObject* o = world.CreateObject("BackgroundMusicManager");
    auto* player = o->AddComponent<engine::AudioSource>();
    player->loop = true;
    player->volume = 0.5f;
    o->AddComponent<BackgroundMusicManager>()->faixa = MusicaFundo::Pedido();
}

// The display components: portrait menus and landscape play, and the frame-rate cap.
void PlaceDisplay(engine::World& world) {
    if (!MobileSceneOrientation::Instance(world))
        world.CreateObject("MobileSceneOrientation")->AddComponent<MobileSceneOrientation>();
    if (!PerformanceLimiter::Instance(world))
        world.CreateObject("PerformanceLimiter")->AddComponent<PerformanceLimiter>();
}

}  // namespace

void PlaceSessionGuard(engine::World& world) {
    if (AuthGuard::In(world)) return;
    engine::GameObject* o = world.CreateObject(AuthSessionGuard::kName);
    o->AddComponent<AuthSessionGuard>();
    world.KeepAcrossScenes(o);
}

void CreateBootKeptObjects(engine::World& world) {
    PlaceSessionGuard(world);
    Place<PremioGratisDiarioApi>(world);
    Place<LoginApiService>(world);
    Place<RegisterApi>(world);
    Place<ForgotPasswordApi>(world);
    Place<PerfilApi>(world);
    Place<PaypalApi>(world);
    Place<PremiosApiService>(world);
    Place<InscreverMissaoApi>(world);
    Place<MissaoEstadoApi>(world);
    Place<PremioDetalheApi>(world);
    Place<PerguntasApiService>(world);
    Place<ResultadosApiService>(world);
    Place<ResultadoDetalheApi>(world);
    PlaceMusic(world);
    PlaceDisplay(world);
    PlaceExitPopupOnClose(world);
    // The player's text size holds from the first screen on.
    Acessibilidade::AplicarTamanhoTexto(world.Services());
}

}  // namespace agente
