// Frames a second of the window with the cap lifted (no vertical sync, no sleeping), under Xvfb
// with Mesa's software renderer on two threads as on a two-core machine: a login screen at
// 720 × 1280, the sky menus show behind their widgets, and an empty gameplay scene at
// 1280 × 720, each beside the baseline of an empty 720 × 1280 frame (clearing and showing it),
// with the process's CPU time per frame (the renderer's threads included).
//
// It runs itself again under xvfb-run with LP_NUM_THREADS=2 (the figures are the software
// renderer's, whatever display the machine has); without xvfb-run, on DISPLAY if there is one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/input/InputService.h"
#include "engine/render/WindowService.h"
#include "engine/scene/World.h"
#include "engine/ui/UiBuilder.h"

namespace {

using namespace engine;

// A login screen as the game lays it out: title, two captions and fields, a toggle, the main
// button, two links and the feedback line, over a rounded panel.
void BuildLogin(World& world) {
    Canvas* canvas = UiBuilder::AddCanvas(world, "Canvas");
    GameObject* root = &canvas->GetGameObject();
    UiBuilder::AddPanel(root, "Fundo", Color{0.043f, 0.063f, 0.149f, 1});
    Panel* panel = UiBuilder::AddPanel(root, "Painel", Color{0.082f, 0.11f, 0.239f, 1});
    RectTransform::Of(panel->GetGameObject())->Stretch(40, 160, 40, 220);
    GameObject* p = &panel->GetGameObject();
    float y = -60;
    auto place = [&](Component* c, float height) {
        RectTransform::Of(c->GetGameObject())->Place({0.5f, 1}, {0, y - height / 2}, {560, height});
        y -= height + 18;
    };
    Text* title =
        UiBuilder::AddLabel(root, "Titulo", "<b>Agente Orbital</b>", 56, Color{1, 0.83f, 0});
    title->alignment = Alignment::MiddleCenter;
    RectTransform::Of(title->GetGameObject())->Place({0.5f, 1}, {0, -130}, {640, 100});
    place(UiBuilder::AddLabel(p, "Legenda", "Email", 26), 36);
    place(UiBuilder::AddInput(p, "inputEmail", "o.seu@email.pt"), 80);
    place(UiBuilder::AddLabel(p, "Legenda2", "Palavra-passe", 26), 36);
    InputField* pass =
        UiBuilder::AddInput(p, "inputPassword", "Palavra-passe", InputField::ContentType::Password);
    pass->SetText("segredo123");
    place(pass, 80);
    place(UiBuilder::AddToggle(p, "toggleRememberMe", "Lembrar-me neste dispositivo", true), 60);
    Button* login = UiBuilder::AddButton(p, "btnLogin", "ENTRAR");
    login->GetGameObject().GetComponent<Image>()->color = Color{1, 0.83f, 0};
    place(login, 90);
    place(UiBuilder::AddButton(p, "btnRegistar", "Criar conta"), 80);
    place(UiBuilder::AddLabel(p, "btnEsqueci", "<color=#FFD400>Esqueci-me da palavra-passe</color>",
                              26),
          40);
    place(UiBuilder::AddLabel(
              p, "txtFeedback",
              "<color=#FF5050>Email ou palavra-passe inválidos.</color> Tente de novo — "
              "ou peça um código.",
              24),
          70);
}

struct Session {
    std::unique_ptr<World> world;
    std::unique_ptr<WindowService> window;
    std::unique_ptr<InputService> input;
};

Session Open(bool landscape, bool login, bool empty3D) {
    Session r;
    Platform::ResetDisplayState();
    Platform::SetTargetFrameRate(0);
    if (landscape) {
        Platform::SetAllowed({false, false, true, true});
        Platform::SetOrientation(ScreenOrientation::LandscapeLeft);
    }
    r.world = std::make_unique<World>();
    WindowOptions options;
    options.vsync = false;
    options.audio = false;
    auto window = WindowService::Create(options);
    if (!window) {
        std::fprintf(stderr, "bench_render: %s\n", window.message.c_str());
        std::exit(1);
    }
    r.window = std::move(*window);
    if (empty3D) r.window->draw3D = [](World&, int, int) {};  // the world draws nothing yet
    r.input = std::make_unique<InputService>();
    r.world->AddService(r.window.get());
    r.world->AddService(r.input.get());
    if (login) BuildLogin(*r.world);
    for (int i = 0; i < 10; ++i) r.world->Step(1.0 / 60);  // shape applied, textures made
    return r;
}

void Close(Session& r) {
    r.world->RemoveService(r.window.get());
    r.world->RemoveService(r.input.get());
    r.world.reset();
    r.window.reset();
}

void Frames(benchmark::State& state, bool landscape, bool login, bool empty3D) {
    Session r = Open(landscape, login, empty3D);
    state.SetLabel(std::to_string(r.window->Width()) + "x" + std::to_string(r.window->Height()));
    for (auto _ : state) r.world->Step(1.0 / 60);
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Close(r);
}

void BM_EmptyFramePortrait(benchmark::State& s) {
    Frames(s, false, false, true);
}
void BM_LoginScene720x1280(benchmark::State& s) {
    Frames(s, false, true, false);
}
void BM_MenuSky720x1280(benchmark::State& s) {
    Frames(s, false, false, false);
}
void BM_EmptyGameplay1280x720(benchmark::State& s) {
    Frames(s, true, false, true);
}

BENCHMARK(BM_EmptyFramePortrait)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_LoginScene720x1280)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_MenuSky720x1280)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_EmptyGameplay1280x720)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();

// Keeps each run's frames a second to print them beside their baselines.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            auto it = run.counters.find("fps");
            if (it != run.counters.end()) rates[run.benchmark_name()] = double(it->second);
            cpu[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> rates, cpu;
};

void ReExecUnderXvfb(char** argv) {
    setenv("AGENTE_BENCH_XVFB", "1", 1);
    if (!std::getenv("LP_NUM_THREADS")) setenv("LP_NUM_THREADS", "2", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1920x1920x24 -noreset")};
    // The program's own path: "/proc/self/exe" would name xvfb-run's shell once it runs it.
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) {
        std::fprintf(stderr, "bench_render: cannot find its own program: skipped\n");
        std::exit(0);
    }
    self[n] = '\0';
    args.push_back(self);
    for (char** a = argv + 1; *a; ++a) args.push_back(*a);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return;  // measured on this display instead
    std::fprintf(stderr, "bench_render: no display and no xvfb-run (package xvfb): skipped\n");
    std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("AGENTE_BENCH_XVFB")) ReExecUnderXvfb(argv);
    if (!std::getenv("LP_NUM_THREADS")) {
        setenv("LP_NUM_THREADS", "2", 1);
    }
    Log::SetStderr(false);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string suffix = "/min_time:3.000/process_time/real_time";
    const std::string base = "BM_EmptyFramePortrait" + suffix;
    auto line = [&](const char* what, const std::string& name) {
        std::string bench = name + suffix;
        double f = reporter.rates[bench], b = reporter.rates[base];
        if (f <= 0 || b <= 0) return;
        std::printf("%-30s %7.1f fps, %6.2f ms CPU a frame; empty frame %7.1f fps (ratio %.2f)\n",
                    what, f, reporter.cpu[bench] / 1e6, b, f / b);
    };
    std::printf("LP_NUM_THREADS=%s\n", std::getenv("LP_NUM_THREADS"));
    line("login scene 720x1280", "BM_LoginScene720x1280");
    line("menu sky only 720x1280", "BM_MenuSky720x1280");
    line("empty gameplay scene 1280x720", "BM_EmptyGameplay1280x720");
    benchmark::Shutdown();
    return 0;
}
