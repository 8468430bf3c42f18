// What the drawn benchmarks share: running themselves again under xvfb-run with Mesa on two
// software threads, a window session (world, window, input, optionally the 3D renderer) with the
// frame cap lifted, and a reporter that keeps each run's figures to print beside its baseline.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/ServiceSet.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/render/WindowService.h"
#include "engine/render/World3DRenderer.h"
#include "engine/scene/World.h"

namespace bench {

// Runs this program again under xvfb-run (once), with LP_NUM_THREADS=2 unless set. Without
// xvfb-run it goes on with DISPLAY when there is one, and otherwise says so and exits.
inline void RunUnderXvfb(char** argv, const char* name) {
    if (!std::getenv("LP_NUM_THREADS")) setenv("LP_NUM_THREADS", "2", 1);
    if (std::getenv("AGENTE_BENCH_XVFB")) return;
    setenv("AGENTE_BENCH_XVFB", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1920x1920x24 -noreset")};
    // The program's own path: "/proc/self/exe" would name xvfb-run's shell once it runs it.
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n > 0) {
        self[n] = '\0';
        args.push_back(self);
        for (char** a = argv + 1; *a; ++a) args.push_back(*a);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
    }
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return;  // measured on this display instead
    std::fprintf(stderr, "%s: no display and no xvfb-run (package xvfb): skipped\n", name);
    std::exit(0);
}

struct WindowSession {
    std::unique_ptr<engine::ServiceSet> services;  // outlives the world
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::WindowService> window;
    std::unique_ptr<engine::World3DRenderer> renderer;  // freed before the window
    std::unique_ptr<engine::InputService> input;

    std::string Size() const {
        return std::to_string(window->Width()) + "x" + std::to_string(window->Height());
    }
};

// A window with the cap lifted; landscape (1280×720) or portrait (720×1280); with the 3D
// renderer attached, or an empty 3D pass. A `fixed` window keeps that shape whatever the scene
// asks for; without `solidFills` every UI fill is blended (WindowOptions::solidFills).
inline WindowSession OpenWindow(bool landscape, bool with3D, const char* name, bool fixed = false,
                                bool solidFills = true) {
    using namespace engine;
    WindowSession r;
    Platform::ResetDisplayState();
    Platform::SetTargetFrameRate(0);
    if (landscape) {
        Platform::SetAllowed({false, false, true, true});
        Platform::SetOrientation(ScreenOrientation::LandscapeLeft);
    }
    r.services = std::make_unique<ServiceSet>();
    r.world = std::make_unique<World>();
    r.world->SetServices(&r.services->Services());
    WindowOptions options;
    options.vsync = false;
    options.audio = false;
    options.solidFills = solidFills;
    if (fixed) {
        options.width = landscape ? 1280 : 720;
        options.height = landscape ? 720 : 1280;
        options.fixedSize = true;
    }
    auto window = WindowService::Create(options, r.services->GetInput());
    if (!window) {
        std::fprintf(stderr, "%s: %s\n", name, window.message.c_str());
        std::exit(1);
    }
    r.window = std::move(*window);
    if (with3D) {
        auto renderer = World3DRenderer::Create();
        if (!renderer) {
            std::fprintf(stderr, "%s: %s\n", name, renderer.message.c_str());
            std::exit(1);
        }
        r.renderer = std::move(*renderer);
        r.renderer->AttachTo(*r.window);
    } else {
        r.window->draw3D = [](World&, int, int) {};
    }
    r.input = std::make_unique<InputService>(r.services->GetInput());
    r.world->AddService(r.window.get());
    r.world->AddService(r.input.get());
    return r;
}

inline void CloseWindow(WindowSession& r) {
    r.world->RemoveService(r.window.get());
    r.world->RemoveService(r.input.get());
    r.world.reset();
    r.window->draw3D = nullptr;
    r.renderer.reset();
    r.window.reset();
    r.services.reset();
}

// Keeps each run's counters and times, to print figures beside their baselines.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            for (const auto& [counter, value] : run.counters)
                counters[run.benchmark_name()][counter] = double(value);
            cpu[run.benchmark_name()] = run.GetAdjustedCPUTime();
            real[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::map<std::string, double>> counters;
    std::map<std::string, double> cpu, real;
};

// The name google-benchmark gives a run with MinTime(3), real and process time.
inline std::string Drawn(const std::string& name) {
    return name + "/min_time:3.000/process_time/real_time";
}

// Steps `r`'s world frame after frame while `state` runs, `beforeFrame` first in each, after ten
// frames that apply the shape and make the textures; the frames a second are the "fps" counter.
template <class BeforeFrame>
void MeasureFrames(benchmark::State& state, WindowSession& r, BeforeFrame beforeFrame) {
    for (int i = 0; i < 10; ++i) r.world->Step(1.0 / 60);
    state.SetLabel(r.Size());
    for (auto _ : state) {
        beforeFrame();
        r.world->Step(1.0 / 60);
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// A drawn run to print beside the empty frame: what it shows, and its benchmark's name.
struct FpsLine {
    const char* what;
    const char* name;
};

// The main of a drawn benchmark that has BM_EmptyFramePortrait as its baseline: runs them under
// Xvfb, then prints each of `lines` (its text `width` wide) beside the empty frame's rate.
inline int RunBesideEmptyFrame(int argc, char** argv, const char* program, int width,
                               std::initializer_list<FpsLine> lines) {
    RunUnderXvfb(argv, program);
    engine::Log::SetStderr(false);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double base = reporter.counters[Drawn("BM_EmptyFramePortrait")]["fps"];
    std::printf("LP_NUM_THREADS=%s\n", std::getenv("LP_NUM_THREADS"));
    for (const FpsLine& line : lines) {
        std::string run = Drawn(line.name);
        double fps = reporter.counters[run]["fps"];
        if (fps <= 0 || base <= 0) continue;
        std::printf("%-*s %7.1f fps, %6.2f ms CPU a frame; empty frame %7.1f fps (ratio %.2f)\n",
                    width, line.what, fps, reporter.cpu[run] / 1e6, base, fps / base);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
