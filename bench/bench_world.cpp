// The gameplay scene ("SampleScene") frame by frame, a mission running: headless (the ship flying
// and turning, the storms, clouds, sun, radar, arrow, UFO trigger, points clock and HUD at work,
// then with a question's popup open) with its heap allocations per frame, beside an empty world's
// frame; and drawn in the window at 1280 × 720 with the HUD and the popup, the cap lifted (no
// vertical sync, no sleeping) under Xvfb with Mesa's software renderer, in frames a second and CPU
// time per frame, beside an empty gameplay frame; the popup also with every UI fill blended over
// a world drawn whole under it (the window's reference drawing, the same picture). With
// AGENTE_BENCH_SHOTS=DIR it writes what the drawn cases show as PNG files there (the popup in a
// portrait window too).
//
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchWindow.h"
#include "engine/app/ServiceSet.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/scene/World.h"
#include "game/play/HudTimerAndPoints.h"
#include "game/play/MissionCountdownStart.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaDTO.h"
#include "game/play/PerguntasCache.h"
#include "game/scenes/SceneBuilders.h"
#include "game/world/MissionFlightLink.h"

namespace {

using namespace engine;

// Flying: forward held and the mouse turning a little every frame.
void Fly(Input& input) {
    input.SetKey(Key::W, true);
    input.AddMouseMotion(4, 0);
}

void Prepare() {
    Log::SetStderr(false);
    Platform::ResetDisplayState();
}

// The gameplay scene as a mission card opens it (a recorded session, a small question bank), its
// countdown shortened, run past "GO" with the ship flying; with `popup`, a question then opens.
void OpenMission(World& world, ServiceSet& services, bool popup) {
    agente::MissionSessionRuntime::Of(services.Services())
        .Set(services.Services().preferences, 5, 9, "sess-bench");
    std::vector<agente::PerguntaDTO> banco;
    for (int i = 0; i < 24; ++i)
        banco.push_back({i + 1, "Europa", "Que navegador português chegou ao Brasil em 1500?",
                         "Vasco da Gama", "Bartolomeu Dias", "Pedro Álvares Cabral", "3"});
    agente::PerguntasCache::Of(services.Services()).Carregar5PorLocalizacao(banco);
    world.RegisterScene("SampleScene", agente::BuildSampleScene);
    world.LoadSceneNow("SampleScene");
    world.FindObjectOfType<agente::MissionCountdownStart>()->tempoEntreNumeros = 0.02f;
    // The same drain, over a mission long enough that no run of the benchmark reaches its end.
    auto* hud = world.FindObjectOfType<agente::HudTimerAndPoints>();
    hud->duracaoBaseSegundos = 1e6f;
    hud->pontosIniciais = 1e9f;
    for (int i = 0; i < 60 || !agente::MissionState::Of(services.Services()).MissaoAtiva; ++i) {
        Fly(services.GetInput());
        world.Step(1.0 / 60);
        if (i > 600) break;
    }
    if (popup) {
        world.FindObjectOfType<agente::MissionFlightLink>()->AbrirPergunta("Europa");
        for (int i = 0; i < 10; ++i) world.Step(1.0 / 60);
    }
}

void BM_EmptyWorldFrame(benchmark::State& state) {
    Prepare();
    ServiceSet services;
    World world;
    world.SetServices(&services.Services());
    InputService input(services.GetInput());
    world.AddService(&input);
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    world.RemoveService(&input);
}
BENCHMARK(BM_EmptyWorldFrame);

void Headless(benchmark::State& state, bool popup) {
    Prepare();
    ServiceSet services;
    World world;
    world.SetServices(&services.Services());
    InputService input(services.GetInput());
    world.AddService(&input);
    OpenMission(world, services, popup);
    for (int i = 0; i < 30; ++i) {  // every text the HUD shows has been formatted once
        Fly(services.GetInput());
        world.Step(1.0 / 60);
    }
    long before = bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        Fly(services.GetInput());
        world.Step(1.0 / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        double(bench::allocations.load() - before) / double(frames);
    world.RemoveService(&input);
}
void BM_SampleSceneHeadless(benchmark::State& state) {
    Headless(state, false);
}
void BM_SampleScenePopupHeadless(benchmark::State& state) {
    Headless(state, true);
}
BENCHMARK(BM_SampleSceneHeadless);
BENCHMARK(BM_SampleScenePopupHeadless);

void Drawn(benchmark::State& state, bool sampleScene, bool popup = false, bool solidFills = true) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display and no xvfb-run (package xvfb)");
        return;
    }
    Prepare();
    bench::WindowSession r = bench::OpenWindow(true, sampleScene, "bench_world", false, solidFills);
    if (sampleScene) OpenMission(*r.world, *r.services, popup);
    for (int i = 0; i < 30; ++i) {  // the window's shape, pictures and meshes uploaded
        Fly(r.services->GetInput());
        r.world->Step(1.0 / 60);
    }
    state.SetLabel(r.Size());
    // With AGENTE_BENCH_SHOTS=DIR, what the measured frames show is kept for a look.
    if (const char* dir = std::getenv("AGENTE_BENCH_SHOTS"); dir && *dir) {
        const char* what = !sampleScene ? "empty"
                           : !popup     ? "flying"
                           : solidFills ? "popup"
                                        : "popup_blended";
        std::string path = std::string(dir) + "/gameplay_" + what + "_" + r.Size() + ".png";
        if (auto s = r.window->Screenshot(path); !s.ok)
            std::fprintf(stderr, "bench_world: %s\n", s.message.c_str());
    }
    long before = bench::allocations.load();
    // Frames that allocate at all: a steady frame does not, but the GL driver compiles a shader
    // (hundreds of allocations) the first time a state comes up, say when a mesh first shows.
    long framesAllocating = 0;
    for (auto _ : state) {
        long start = bench::allocations.load(std::memory_order_relaxed);
        Fly(r.services->GetInput());
        r.world->Step(1.0 / 60);
        framesAllocating += bench::allocations.load(std::memory_order_relaxed) != start;
    }
    // Read before the counters are set: adding one to their map allocates.
    long allocated = bench::allocations.load() - before;
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        double(allocated) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["frames_allocating"] = double(framesAllocating);
    state.counters["frames"] = double(state.iterations());
    if (r.renderer) {
        state.counters["draw_calls"] = r.renderer->LastFrame().drawCalls;
        state.counters["triangles"] = r.renderer->LastFrame().triangles;
    }
    // The UI's share: its draw commands and the thousands of pixels it blends or fills solid.
    engine::WindowService::UiFrameStats ui = r.window->LastUiFrame();
    state.counters["ui_cmds"] = ui.drawCommands;
    state.counters["ui_blended_kpx"] = ui.blendedPixels / 1e3;
    state.counters["ui_solid_kpx"] = ui.solidPixels / 1e3;
    bench::CloseWindow(r);
}

void BM_EmptyGameplayDrawn(benchmark::State& s) {
    Drawn(s, false);
}
void BM_SampleSceneDrawn(benchmark::State& s) {
    Drawn(s, true);
}
void BM_SampleScenePopupDrawn(benchmark::State& s) {
    Drawn(s, true, true);
}
BENCHMARK(BM_EmptyGameplayDrawn)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_SampleSceneDrawn)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
void BM_SampleScenePopupDrawnBlended(benchmark::State& s) {
    Drawn(s, true, true, false);
}
BENCHMARK(BM_SampleScenePopupDrawn)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_SampleScenePopupDrawnBlended)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();

// The popup open in a portrait window too, for the same look (not measured).
void ShootPortraitPopup(const char* dir) {
    Prepare();
    bench::WindowSession r = bench::OpenWindow(false, true, "bench_world", true);
    OpenMission(*r.world, *r.services, true);
    for (int i = 0; i < 30; ++i) r.world->Step(1.0 / 60);
    std::string path = std::string(dir) + "/gameplay_popup_" + r.Size() + ".png";
    if (auto s = r.window->Screenshot(path); !s.ok)
        std::fprintf(stderr, "bench_world: %s\n", s.message.c_str());
    bench::CloseWindow(r);
}

}  // namespace

int main(int argc, char** argv) {
    bench::RunUnderXvfb(argv, "bench_world");
    if (const char* dir = std::getenv("AGENTE_BENCH_SHOTS"); dir && *dir) ShootPortraitPopup(dir);
    benchmark::Initialize(&argc, argv);
    bench::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto& c = reporter.counters;
    double empty = reporter.real["BM_EmptyWorldFrame"];
    for (const char* name : {"BM_SampleSceneHeadless", "BM_SampleScenePopupHeadless"}) {
        double scene = reporter.real[name];
        if (empty > 0 && scene > 0)
            std::printf(
                "%s: headless gameplay frame %8.1f us (goal 200), %.3f allocations a frame "
                "(goal 0); empty world frame %.2f us (ratio %.1f)\n",
                name, scene / 1e3, c[name]["allocs_per_frame"], empty / 1e3, scene / empty);
    }
    const std::string suffix = "/min_time:3.000/process_time/real_time";
    double base = c["BM_EmptyGameplayDrawn" + suffix]["fps"];
    for (std::string name :
         {"BM_SampleSceneDrawn", "BM_SampleScenePopupDrawn", "BM_SampleScenePopupDrawnBlended"}) {
        double fps = c[name + suffix]["fps"];
        if (fps > 0 && base > 0)
            std::printf(
                "%s 1280x720, LP_NUM_THREADS=%s: %6.1f fps (goal 60), %.2f ms CPU and %.3f "
                "allocations a frame (goal 0), in %.0f of %.0f frames; empty gameplay frame "
                "%6.1f fps (ratio %.2f)\n",
                name.c_str(), std::getenv("LP_NUM_THREADS"), fps, reporter.cpu[name + suffix] / 1e6,
                c[name + suffix]["allocs_per_frame"], c[name + suffix]["frames_allocating"],
                c[name + suffix]["frames"], base, fps / base);
    }
    benchmark::Shutdown();
    return 0;
}
