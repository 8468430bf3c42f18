// The gameplay scene ("SampleScene") frame by frame: headless (the ship flying and turning, the
// storms, clouds, sun, radar, arrow and UFO trigger at work) with its heap allocations per frame,
// beside an empty world's frame; and drawn in the window at 1280 × 720 with the cap lifted (no
// vertical sync, no sleeping) under Xvfb with Mesa's software renderer on two threads, in frames
// a second and CPU time per frame, beside an empty gameplay frame.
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
#include "game/scenes/SceneBuilders.h"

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

void BM_SampleSceneHeadless(benchmark::State& state) {
    Prepare();
    ServiceSet services;
    World world;
    world.SetServices(&services.Services());
    InputService input(services.GetInput());
    world.AddService(&input);
    world.RegisterScene("SampleScene", agente::BuildSampleScene);
    world.LoadSceneNow("SampleScene");
    for (int i = 0; i < 30; ++i) {  // every Start has run, the physics world exists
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
BENCHMARK(BM_SampleSceneHeadless);

void Drawn(benchmark::State& state, bool sampleScene) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display and no xvfb-run (package xvfb)");
        return;
    }
    Prepare();
    bench::WindowSession r = bench::OpenWindow(true, sampleScene, "bench_world");
    if (sampleScene) {
        r.world->RegisterScene("SampleScene", agente::BuildSampleScene);
        r.world->LoadSceneNow("SampleScene");
    }
    for (int i = 0; i < 30; ++i) {  // the window's shape, pictures and meshes uploaded
        Fly(r.services->GetInput());
        r.world->Step(1.0 / 60);
    }
    state.SetLabel(r.Size());
    long before = bench::allocations.load();
    for (auto _ : state) {
        Fly(r.services->GetInput());
        r.world->Step(1.0 / 60);
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = double(bench::allocations.load() - before) /
                                         double(std::max<int64_t>(1, state.iterations()));
    if (r.renderer) {
        state.counters["draw_calls"] = r.renderer->LastFrame().drawCalls;
        state.counters["triangles"] = r.renderer->LastFrame().triangles;
    }
    bench::CloseWindow(r);
}

void BM_EmptyGameplayDrawn(benchmark::State& s) {
    Drawn(s, false);
}
void BM_SampleSceneDrawn(benchmark::State& s) {
    Drawn(s, true);
}
BENCHMARK(BM_EmptyGameplayDrawn)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_SampleSceneDrawn)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    bench::RunUnderXvfb(argv, "bench_world");
    benchmark::Initialize(&argc, argv);
    bench::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto& c = reporter.counters;
    double empty = reporter.real["BM_EmptyWorldFrame"];
    double scene = reporter.real["BM_SampleSceneHeadless"];
    if (empty > 0 && scene > 0)
        std::printf(
            "headless gameplay frame %8.1f us, %.2f allocations a frame; empty world frame %.2f "
            "us (ratio %.1f)\n",
            scene / 1e3, c["BM_SampleSceneHeadless"]["allocs_per_frame"], empty / 1e3,
            scene / empty);
    const std::string suffix = "/min_time:3.000/process_time/real_time";
    double fps = c["BM_SampleSceneDrawn" + suffix]["fps"];
    double base = c["BM_EmptyGameplayDrawn" + suffix]["fps"];
    if (fps > 0 && base > 0)
        std::printf(
            "SampleScene drawn 1280x720, LP_NUM_THREADS=%s: %6.1f fps (goal 60), %.2f ms CPU and "
            "%.1f allocations a frame; empty gameplay frame %6.1f fps (ratio %.2f)\n",
            std::getenv("LP_NUM_THREADS"), fps, reporter.cpu["BM_SampleSceneDrawn" + suffix] / 1e6,
            c["BM_SampleSceneDrawn" + suffix]["allocs_per_frame"], base, fps / base);
    benchmark::Shutdown();
    return 0;
}
