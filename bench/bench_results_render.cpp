// Frames a second of the ranking scene while a person pages through a ranking of 100,000 lines
// (a new page of 35 rows every frame), in the window with the cap lifted, under Xvfb with Mesa's
// software renderer on two threads; beside it in the same run, the ranking standing still, pages
// of 10 and of 10,000 lines scrolling, and an empty 720 × 1280 frame.
#include <cstdio>
#include <string>

#include "bench/BenchWindow.h"
#include "bench/RankingFixture.h"
#include "engine/app/ServiceSet.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollView.h"
#include "game/nav/ResultadosContext.h"
#include "game/results/ResultadosRanking.h"
#include "game/results/ResultadosScene2Manager.h"
#include "game/scenes/GameScenes.h"

namespace {

using namespace engine;

agente::ResultadoPremioResumoApi Ranking() {
    agente::ResultadoPremioResumoApi r = bench::RankingOfPrize12();
    for (auto& l : r.ranking) l->tempo_total_centisegundos = l->tempo_total;
    return r;
}

enum class Mode { Empty, Still, Paging, List };

// `lines` rows on one page (the page's length set to it), the list scrolled slowly down and back
// up as a person reads it: a frame should cost what is in view, whatever the page holds.
void Frames(benchmark::State& state, Mode mode, int lines = 0) {
    bench::WindowSession r = bench::OpenWindow(false, false, "bench_results_render");
    agente::DeclareGameSettings(r.services->GetSettings());
    agente::ResultadosScene2Manager* m = nullptr;
    if (mode != Mode::Empty) {
        agente::RegisterGameScenes(*r.world);
        r.world->LoadSceneNow("ResultadosScene2");
        r.world->Step(1.0 / 60);  // Start: no prize chosen, so nothing is asked of a server
        m = r.world->FindObjectOfType<agente::ResultadosScene2Manager>();
        if (mode == Mode::List) m->itensPorPagina = lines;
        m->OnResultados(true, Ranking(), "");
    }
    int pagina = 0, frame = 0;
    engine::ScrollView* scroll = m ? m->scrollView.Get() : nullptr;
    bench::MeasureFrames(state, r, [&] {
        if (mode == Mode::Paging) {
            pagina = (pagina + 1) % m->totalPaginas;
            m->IrParaPagina(pagina);
        }
        if (mode == Mode::List && scroll) scroll->Scroll({0, (frame++ / 300) % 2 ? 0.5f : -0.5f});
    });
    if (mode == Mode::List && r.world->Find("Linha_" + std::to_string(lines), true) == nullptr)
        state.SkipWithError("page not shown");
    if (m && mode == Mode::Paging && m->paginaAtual != pagina) state.SkipWithError("not paged");
    r.world->SetServices(nullptr);
    bench::CloseWindow(r);
}

void BM_EmptyFramePortrait(benchmark::State& s) {
    Frames(s, Mode::Empty);
}
void BM_RankingStill720x1280(benchmark::State& s) {
    Frames(s, Mode::Still);
}
void BM_RankingPaging720x1280(benchmark::State& s) {
    Frames(s, Mode::Paging);
}

void BM_RankingList10Lines(benchmark::State& s) {
    Frames(s, Mode::List, 10);
}
void BM_RankingList10000Lines(benchmark::State& s) {
    Frames(s, Mode::List, 10000);
}

BENCHMARK(BM_EmptyFramePortrait)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_RankingStill720x1280)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_RankingPaging720x1280)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_RankingList10Lines)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_RankingList10000Lines)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBesideEmptyFrame(
        argc, argv, "bench_results_render", 38,
        {{"ranking standing still 720x1280", "BM_RankingStill720x1280"},
         {"ranking, a new page every frame", "BM_RankingPaging720x1280"},
         {"ranking page of 10 lines scrolling", "BM_RankingList10Lines"},
         {"ranking page of 10000 lines scrolling", "BM_RankingList10000Lines"}});
}
