// One headless frame: an empty scene, and a scene of 1,000 components that do nothing; plus the
// heap allocations of such an idle frame once the scene is built (the goal is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace {

struct Idle : engine::Component {
    void Update() override {}
};

// A scene with `count` idle components spread over objects of ten components each.
void Build(engine::World& world, int count) {
    for (int i = 0; i < count; i += 10) {
        engine::GameObject* o = world.CreateObject("obj");
        for (int k = 0; k < 10 && i + k < count; ++k) o->AddComponent<Idle>();
    }
}

void BM_Frame(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::World world;
    Build(world, int(state.range(0)));
    world.Step(1.0 / 30);  // Start runs once
    long before = bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        world.Step(1.0 / 30);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        double(bench::allocations.load() - before) / double(frames);
    state.counters["components"] = double(state.range(0));
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
