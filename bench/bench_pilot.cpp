// A newcomer's flight, measured: a keyboard-only pilot that reads the guidance arrow and holds
// the real keys (W/S, A/D) as a first-time player does, deciding again only every quarter of a
// second (a person's reaction), flies the gameplay scene headless to eight UFOs for each of five
// seeds. The figure is the game time from a UFO's appearance to its question, per UFO: with the
// keys strafing and no slowing near the UFO (the earlier flight), beside the keys turning the
// ship with the approach slowed (today's), in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/app/ServiceSet.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/Toggle.h"
#include "game/play/HudTimerAndPoints.h"
#include "game/play/MissionCountdownStart.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaDTO.h"
#include "game/play/PerguntaPopupController.h"
#include "game/play/PerguntasCache.h"
#include "game/scenes/SceneBuilders.h"
#include "game/world/NaveSphereController.h"
#include "game/world/UfoSpawnManager.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60;
constexpr double kReacao = 0.25;  // seconds between the pilot's decisions
constexpr int kUfos = 8;
constexpr uint64_t kSeeds[] = {11, 23, 37, 41, 59};

struct Voo {
    double segundos = 0;
    int ufos = 0;
};

// The keys a first-time player holds for the arrow's bearing b (degrees, positive to the right):
// the side key toward the UFO outside a small dead zone, forward when it lies ahead, back when it
// lies behind.
void Decidir(Input& input, float b) {
    input.SetKey(Key::D, b > 12);
    input.SetKey(Key::A, b < -12);
    input.SetKey(Key::W, std::fabs(b) < 100);
    input.SetKey(Key::S, std::fabs(b) > 135);
}

float Rumo(const GameObject& nave, const GameObject& ufo) {
    const Transform& t = nave.GetTransform();
    Vector3 n = t.Position().Normalized();
    Vector3 f = ProjectOnPlane(t.Forward(), n).Normalized();
    Vector3 s = Cross(n, f).Normalized();
    Vector3 d = ProjectOnPlane(ufo.GetTransform().Position() - t.Position(), n);
    return std::atan2(Dot(d, s), Dot(d, f)) * 57.29578f;
}

Voo Voar(uint64_t seed, bool hoje) {
    ServiceSet services;
    World world;
    world.SetServices(&services.Services());
    InputService inputService(services.GetInput());
    world.AddService(&inputService);
    Input& input = services.GetInput();
    Random::Shared().Seed(seed);
    agente::MissionSessionRuntime::Of(services.Services())
        .Set(services.Services().preferences, 5, 9, "sess-piloto");
    std::vector<agente::PerguntaDTO> banco;
    for (int i = 0; i < 24; ++i)
        banco.push_back({i + 1, "Europa", "Pergunta?", "um", "dois", "três", "1"});
    agente::PerguntasCache::Of(services.Services()).Carregar5PorLocalizacao(banco);
    world.RegisterScene("SampleScene", agente::BuildSampleScene);
    world.LoadSceneNow("SampleScene");
    world.FindObjectOfType<agente::MissionCountdownStart>()->tempoEntreNumeros = 0.02f;
    auto* hud = world.FindObjectOfType<agente::HudTimerAndPoints>();
    hud->duracaoBaseSegundos = 1e6f;
    hud->pontosIniciais = 1e9f;
    auto* nave = world.FindObjectOfType<agente::NaveSphereController>();
    if (!hoje) {
        nave->teclasViram = false;
        nave->raioAbrandar = 0;
    }
    auto* popup = world.FindObjectOfType<agente::PerguntaPopupController>();
    GameObject* ufo = world.FindObjectOfType<agente::UfoSpawnManager>()->CurrentUfo();

    agente::MissionState& estado = agente::MissionState::Of(services.Services());
    Voo voo;
    double inicio = -1, proximaDecisao = 0, agora = 0;
    for (int frame = 0; frame < 60 * 60 * 20 && voo.ufos < kUfos; ++frame) {
        world.Step(kFrame);
        agora += kFrame;
        if (!estado.MissaoAtiva) continue;
        if (estado.PerguntaAberta) {
            for (Key k : {Key::W, Key::A, Key::S, Key::D}) input.SetKey(k, false);
            if (inicio >= 0) {
                voo.segundos += agora - inicio;
                ++voo.ufos;
                inicio = -1;
            }
            popup->toggleA->Click();
            popup->Validar();
            continue;
        }
        if (inicio < 0 && ufo->ActiveInHierarchy()) inicio = agora;
        if (agora >= proximaDecisao) {
            Decidir(input, Rumo(nave->GetGameObject(), *ufo));
            proximaDecisao = agora + kReacao;
        }
    }
    world.RemoveService(&inputService);
    return voo;
}

void Pilot(benchmark::State& state, bool hoje) {
    Log::SetStderr(false);
    Platform::ResetDisplayState();
    Voo total;
    for (auto _ : state) {
        total = {};
        for (uint64_t seed : kSeeds) {
            Voo v = Voar(seed, hoje);
            total.segundos += v.segundos;
            total.ufos += v.ufos;
        }
    }
    state.counters["ufos"] = total.ufos;
    state.counters["game_s_per_ufo"] = total.ufos ? total.segundos / total.ufos : 0;
}

void BM_NewcomerPilotStrafingKeys(benchmark::State& state) {
    Pilot(state, false);
}
void BM_NewcomerPilotTurningKeysAndSlowApproach(benchmark::State& state) {
    Pilot(state, true);
}
BENCHMARK(BM_NewcomerPilotStrafingKeys)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_NewcomerPilotTurningKeysAndSlowApproach)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
