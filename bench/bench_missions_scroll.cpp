// Frames a second while the mission list of 1,000 cards scrolls, drawn in a 720 × 1280 window
// with the cap lifted, under Xvfb with Mesa's software renderer on two threads, beside an empty
// frame of the same window (the network left out: the cards are built from a local catalogue).
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchWindow.h"
#include "engine/app/ServiceSet.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollView.h"
#include "game/missions/JogarSceneManager.h"
#include "game/scenes/GameScenes.h"

namespace {

std::shared_ptr<std::vector<agente::PremioModelDTO>> Catalogue() {
    auto lista = std::make_shared<std::vector<agente::PremioModelDTO>>();
    for (int i = 0; i < 1000; ++i) {
        agente::PremioModelDTO p;
        p.id_premio = 1000 + i;
        p.nome_premio = "Prémio número " + std::to_string(i);
        p.custo_tokens = i % 10 == 0 ? 0 : 5 + i % 20;
        p.numero_inscricoes = 10;
        p.contador_inscricoes = i % 15;
        p.data_inicio = i % 2 ? "2030-06-03 10:00:00" : "2020-05-20 10:00:00";
        p.data_termino = "2030-06-09 10:00:00";
        lista->push_back(p);
    }
    return lista;
}

bench::Reporter* reporter = nullptr;

void Frames(benchmark::State& state, bool list) {
    engine::ServiceSet services;
    bench::WindowSession r = bench::OpenWindow(false, false, "bench_missions_scroll");
    r.world->SetServices(&services.Services());
    engine::ScrollView* scroll = nullptr;
    if (list) {
        agente::RegisterGameScenes(*r.world);
        r.world->LoadSceneNow("JogarScene");
        r.world->Step(1.0 / 60);
        auto* m = r.world->FindObjectOfType<agente::JogarSceneManager>();
        m->Renderizar(Catalogue());
        scroll = m->scrollRect.Get();
    }
    int frame = 0;
    bench::MeasureFrames(state, r, [&] {
        // A steady swipe down the list and back, a few cards a second.
        if (scroll) scroll->Scroll({0, (frame++ / 600) % 2 ? 0.5f : -0.5f});
    });
    bench::CloseWindow(r);
}

void BM_EmptyFramePortrait(benchmark::State& s) {
    Frames(s, false);
}
void BM_MissionListScrolling(benchmark::State& s) {
    Frames(s, true);
}
BENCHMARK(BM_EmptyFramePortrait)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_MissionListScrolling)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    bench::RunUnderXvfb(argv, "bench_missions_scroll");
    engine::Log::SetStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::Reporter rep;
    reporter = &rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    double empty = rep.counters[bench::Drawn("BM_EmptyFramePortrait")]["fps"];
    double list = rep.counters[bench::Drawn("BM_MissionListScrolling")]["fps"];
    std::printf(
        "mission list of 1000 cards scrolling at 720x1280: %.0f fps (empty frame %.0f fps, "
        "ratio %.2f; the goal is at least 60)\n",
        list, empty, empty > 0 ? list / empty : 0.0);
    benchmark::Shutdown();
    return 0;
}
