// Frames a second of the window with the cap lifted (no vertical sync, no sleeping), under Xvfb
// with Mesa's software renderer on two threads as on a two-core machine: the game's login scene
// at 720 × 1280, a menu's sky alone, and an empty gameplay scene at 1280 × 720, each beside the
// baseline of an empty 720 × 1280 frame (clearing and showing it), with the process's CPU time
// per frame (the renderer's threads included).
#include <cstdio>

#include "bench/BenchWindow.h"
#include "engine/core/Log.h"
#include "engine/ui/UiBuilder.h"
#include "game/scenes/GameScenes.h"

namespace {

using namespace engine;

enum class Screen { Empty, Login, Sky, Gameplay };

void Frames(benchmark::State& state, Screen screen) {
    bench::WindowSession r = bench::OpenWindow(screen == Screen::Gameplay, false, "bench_render");
    if (screen == Screen::Login) {
        agente::DeclareGameSettings(r.services->GetSettings());
        agente::RegisterGameScenes(*r.world);
        r.world->LoadSceneNow("LoginScene");
    } else if (screen == Screen::Sky) {
        Canvas* canvas = UiBuilder::AddCanvas(*r.world, "Canvas");
        UiBuilder::AddPanel(&canvas->GetGameObject(), "Fundo", Color{0.04f, 0.06f, 0.15f, 1});
    }
    bench::MeasureFrames(state, r, [] {});
    bench::CloseWindow(r);
}

void BM_EmptyFramePortrait(benchmark::State& s) {
    Frames(s, Screen::Empty);
}
void BM_LoginScene720x1280(benchmark::State& s) {
    Frames(s, Screen::Login);
}
void BM_MenuSky720x1280(benchmark::State& s) {
    Frames(s, Screen::Sky);
}
void BM_EmptyGameplay1280x720(benchmark::State& s) {
    Frames(s, Screen::Gameplay);
}

BENCHMARK(BM_EmptyFramePortrait)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_LoginScene720x1280)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_MenuSky720x1280)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_EmptyGameplay1280x720)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBesideEmptyFrame(
        argc, argv, "bench_render", 30,
        {{"login scene 720x1280", "BM_LoginScene720x1280"},
         {"menu sky only 720x1280", "BM_MenuSky720x1280"},
         {"empty gameplay scene 1280x720", "BM_EmptyGameplay1280x720"}});
}
