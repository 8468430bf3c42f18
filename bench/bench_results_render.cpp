// Frames a second of the ranking scene while a person pages through a ranking of 100,000 lines
// (a new page of 35 rows every frame), in the window with the cap lifted, under Xvfb with Mesa's
// software renderer on two threads; beside it in the same run, the ranking standing still and
// an empty 720 × 1280 frame.
#include <cstdio>
#include <string>

#include "bench/BenchWindow.h"
#include "engine/app/ServiceSet.h"
#include "engine/core/Log.h"
#include "game/nav/ResultadosContext.h"
#include "game/results/ResultadosRanking.h"
#include "game/results/ResultadosScene2Manager.h"
#include "game/scenes/GameScenes.h"

namespace {

using namespace engine;

constexpr int kLinhas = 100000;

agente::ResultadoPremioResumoApi Ranking() {
    agente::ResultadoPremioResumoApi r;
    r.ok = true;
    agente::PremioModelDTO p;
    p.id_premio = 12;
    p.nome_premio = "Bicicleta de montanha";
    p.custo_tokens = 8;
    p.data_termino = "2026-12-20 18:00:00";
    r.premio = p;
    r.tipo_resultado = "ranking";
    r.pode_abrir_detalhe_resultado = 1;
    r.ranking.reserve(kLinhas);
    for (int i = 0; i < kLinhas; ++i) {
        agente::ResultadoLinhaApi l;
        l.id_resultado = 500000 + i;
        l.id_usuario = 1000 + i;
        l.nickname = "Agente" + std::to_string(i);
        l.numero_respostas_certas = 8 - (i / 3) / 15000;
        l.numero_pontos_total = 300000 - i / 3;
        l.tempo_total = l.tempo_total_centisegundos = 12000 + (i / 3) % 9000;
        r.ranking.push_back(std::move(l));
    }
    return r;
}

enum class Mode { Empty, Still, Paging };

void Frames(benchmark::State& state, Mode mode) {
    bench::WindowSession r = bench::OpenWindow(false, false, "bench_results_render");
    agente::DeclareGameSettings(r.services->GetSettings());
    agente::ResultadosScene2Manager* m = nullptr;
    if (mode != Mode::Empty) {
        agente::RegisterGameScenes(*r.world);
        agente::ResultadosContext::Reset();
        r.world->LoadSceneNow("ResultadosScene2");
        r.world->Step(1.0 / 60);  // Start: no prize chosen, so nothing is asked of a server
        m = r.world->FindObjectOfType<agente::ResultadosScene2Manager>();
        m->OnResultados(true, Ranking(), "");
    }
    for (int i = 0; i < 10; ++i) r.world->Step(1.0 / 60);  // shape applied, textures made
    state.SetLabel(r.Size());
    int pagina = 0;
    for (auto _ : state) {
        if (mode == Mode::Paging) {
            pagina = (pagina + 1) % m->totalPaginas;
            m->IrParaPagina(pagina);
        }
        r.world->Step(1.0 / 60);
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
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
    bench::RunUnderXvfb(argv, "bench_results_render");
    Log::SetStderr(false);
    benchmark::Initialize(&argc, argv);
    bench::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double base = reporter.counters[bench::Drawn("BM_EmptyFramePortrait")]["fps"];
    auto line = [&](const char* what, const char* name) {
        std::string run = bench::Drawn(name);
        double fps = reporter.counters[run]["fps"];
        if (fps <= 0 || base <= 0) return;
        std::printf("%-36s %7.1f fps, %6.2f ms CPU a frame; empty frame %7.1f fps (ratio %.2f)\n",
                    what, fps, reporter.cpu[run] / 1e6, base, fps / base);
    };
    std::printf("LP_NUM_THREADS=%s\n", std::getenv("LP_NUM_THREADS"));
    line("ranking standing still 720x1280", "BM_RankingStill720x1280");
    line("ranking, a new page every frame", "BM_RankingPaging720x1280");
    benchmark::Shutdown();
    return 0;
}
