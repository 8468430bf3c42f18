// Frames a second of the ranking scene while a person pages through a ranking of 100,000 lines
// (a new page of 35 rows every frame), in the window with the cap lifted, under Xvfb with Mesa's
// software renderer on two threads; beside it in the same run, the ranking standing still and
// an empty 720 × 1280 frame.
#include <cstdio>
#include <string>

#include "bench/BenchWindow.h"
#include "bench/RankingFixture.h"
#include "engine/app/ServiceSet.h"
#include "engine/core/Log.h"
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

enum class Mode { Empty, Still, Paging };

void Frames(benchmark::State& state, Mode mode) {
    bench::WindowSession r = bench::OpenWindow(false, false, "bench_results_render");
    agente::DeclareGameSettings(r.services->GetSettings());
    agente::ResultadosScene2Manager* m = nullptr;
    if (mode != Mode::Empty) {
        agente::RegisterGameScenes(*r.world);
        r.world->LoadSceneNow("ResultadosScene2");
        r.world->Step(1.0 / 60);  // Start: no prize chosen, so nothing is asked of a server
        m = r.world->FindObjectOfType<agente::ResultadosScene2Manager>();
        m->OnResultados(true, Ranking(), "");
    }
    int pagina = 0;
    bench::MeasureFrames(state, r, [&] {
        if (mode == Mode::Paging) {
            pagina = (pagina + 1) % m->totalPaginas;
            m->IrParaPagina(pagina);
        }
    });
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

BENCHMARK(BM_EmptyFramePortrait)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_RankingStill720x1280)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_RankingPaging720x1280)->MinTime(3)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBesideEmptyFrame(
        argc, argv, "bench_results_render", 36,
        {{"ranking standing still 720x1280", "BM_RankingStill720x1280"},
         {"ranking, a new page every frame", "BM_RankingPaging720x1280"}});
}
