// A ranking of 100,000 lines (about 8 MB of JSON): the results client's read and normalisation,
// the dense ranks, and the build of one page of 35 rows on the ranking scene's real builder, each
// beside its baseline in the same run (the parser's plain parse of the same body, and a 60 fps
// frame's budget).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/JsonParseBaseline.h"
#include "bench/RankingFixture.h"
#include "bench/TimesReporter.h"
#include "engine/app/ServiceSet.h"
#include "engine/core/Log.h"
#include "engine/json/JsonMapper.h"
#include "engine/scene/World.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollView.h"
#include "game/results/ResultadosApiService.h"
#include "game/results/ResultadosRanking.h"
#include "game/results/ResultadosScene2Manager.h"
#include "game/scenes/SceneBuilders.h"

namespace {

// Four benchmarks work from one generated answer: its JSON text feeds the plain parse and the
// mapped read, and the record mapped from that text feeds the ranks and the page build. Both are
// function-local statics, made on first use and then shared, so the benchmarks must leave them
// unchanged. Once the runs are over, PrintRatios receives the times and sets the read and the
// ranks against the plain parse, and the page against a frame.
constexpr int kLinhas = bench::kRankingLinhas;

const std::string& RankingBody() {
    static const std::string body = [] {
        agente::ResultadoPremioResumoApi r = bench::RankingOfPrize12();
        r.msg = "Resultados da missão.";
        r.tem_resultados = 1;
        r.valor_por_vencedor = 450;
        for (auto& l : r.ranking) l->data_resultado = "2026-12-18 21:14:05";
        // The first line goes out under vencedores as well as in the ranking, so the body carries
        // a winner too.
        r.vencedores.push_back(r.ranking[0]);
        return engine::ToJson(r);
    }();
    return body;
}

const agente::ResultadoPremioResumoApi& Mapped() {
    static const agente::ResultadoPremioResumoApi r = [] {
        auto read = engine::FromJson<agente::ResultadoPremioResumoApi>(RankingBody());
        // Normalising comes before the record is moved out, so users of Mapped see the lines as
        // the results client leaves them.
        agente::ResultadosApiService::NormalizarResultadoPremio(*read);
        return std::move(*read.record);
    }();
    return r;
}

void BM_RankingParserParseOnly(benchmark::State& state) {
    bench::ParseOnly(state, RankingBody());
}

void BM_RankingReadAndNormalise(benchmark::State& state) {
    const std::string& body = RankingBody();
    for (auto _ : state) {
        auto read = engine::FromJson<agente::ResultadoPremioResumoApi>(body);
        // A failed or short read would give a flattering time, so it ends the run with an error
        // instead.
        if (!read.IsOk() || read->ranking.size() != size_t(kLinhas)) {
            state.SkipWithError("ranking not read");
            break;
        }
        // Inside the timed loop on purpose: the figure covers mapping and normalising together.
        agente::ResultadosApiService::NormalizarResultadoPremio(*read);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}

void BM_RankingDenseRanks(benchmark::State& state) {
    const auto& ranking = Mapped().ranking;
    for (auto _ : state) {
        std::vector<int> ranks = agente::ResultadosRanking::RanksDensos(ranking);
        // Dense ranks leave no gaps after ties, and the check expects ties in threes, so the last
        // rank is the line count over three, rounded up: 100,000 lines give 33,333 + 1 = 33,334.
        if (ranks.back() != kLinhas / 3 + (kLinhas % 3 ? 1 : 0)) state.SkipWithError("ranks");
        benchmark::DoNotOptimize(ranks);
    }
}

// One page shown as a person's paging shows it: the old rows go, 35 new ones are made, the
// controls follow, and the screen is laid out.
void BM_RankingBuildPage(benchmark::State& state) {
    engine::World world;
    agente::BuildResultadosScene2(world);
    auto* m = world.FindObjectOfType<agente::ResultadosScene2Manager>();
    m->itensPorPagina = 35;
    // The answer and the page count are set by hand, since no request is made here; the loop's
    // modulo needs totalPaginas above zero.
    m->respostaCache = Mapped();
    m->totalPaginas = agente::ResultadosRanking::TotalPaginas(kLinhas, 35);
    engine::GameObject* canvas = world.Find("Canvas");
    int pagina = 0;
    for (auto _ : state) {
        // Moves to a different page each time, starting with page 1 and wrapping to 0 after the
        // last.
        pagina = (pagina + 1) % m->totalPaginas;
        m->IrParaPagina(pagina);
        engine::LayoutRebuilder::ForceRebuild(*canvas);
    }
    // Pages count from 0 and rows from 1, so page 2 must show Linha_71 first.
    if (world.Find("Linha_" + std::to_string(pagina * 35 + 1), true) == nullptr)
        state.SkipWithError("page not shown");
}

// A frame of the ranking scene with a page of `lines` rows, the list moving a little each frame
// as a swipe does: the frame should cost what is in view, whatever the page holds.
void ListFrames(benchmark::State& state, int lines) {
    engine::ServiceSet services;
    engine::World world;
    world.SetServices(&services.Services());
    agente::BuildResultadosScene2(world);
    world.Step(1.0 / 60);  // Start: no prize chosen, so nothing is asked of a server
    auto* m = world.FindObjectOfType<agente::ResultadosScene2Manager>();
    m->itensPorPagina = lines;
    m->respostaCache = Mapped();
    m->totalPaginas = agente::ResultadosRanking::TotalPaginas(kLinhas, m->itensPorPagina);
    m->IrParaPagina(0);
    engine::GameObject* canvas = world.Find("Canvas");
    engine::LayoutRebuilder::ForceRebuild(*canvas);
    engine::ScrollView* scroll = m->scrollView.Get();
    for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);
    int frame = 0;
    for (auto _ : state) {
        scroll->Scroll({0, (frame++ / 120) % 2 ? 0.5f : -0.5f});
        world.Step(1.0 / 60);
    }
    if (world.Find("Linha_" + std::to_string(lines), true) == nullptr)
        state.SkipWithError("page not shown");
    world.SetServices(nullptr);
}
void BM_RankingListFrame10(benchmark::State& state) {
    ListFrames(state, 10);
}
void BM_RankingListFrame10000(benchmark::State& state) {
    ListFrames(state, 10000);
}

BENCHMARK(BM_RankingParserParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankingReadAndNormalise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankingDenseRanks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankingBuildPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankingListFrame10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RankingListFrame10000)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::TimesReporter::Times& times) {
    double parse = bench::TimeOf(times, "BM_RankingParserParseOnly");
    double read = bench::TimeOf(times, "BM_RankingReadAndNormalise");
    double ranks = bench::TimeOf(times, "BM_RankingDenseRanks");
    double page = bench::TimeOf(times, "BM_RankingBuildPage");
    constexpr double kFrame = 1000.0 / 60;  // ms
    std::printf("ranking of %d lines (%zu bytes): plain parse %.1f ms\n", kLinhas,
                RankingBody().size(), parse);
    if (parse > 0) {
        std::printf("  read and normalise %.1f ms, ratio %.3f (target <= 0.15)\n", read,
                    read / parse);
        std::printf("  dense ranks %.2f ms, ratio %.3f (target <= 0.2)\n", ranks, ranks / parse);
    }
    std::printf("  one page of 35 rows %.3f ms, %.3f of a 60 fps frame (target <= 0.1)\n", page,
                page / kFrame);
    double few = bench::TimeOf(times, "BM_RankingListFrame10");
    double many = bench::TimeOf(times, "BM_RankingListFrame10000");
    if (few > 0)
        std::printf("  list frame, page of 10 lines %.1f us, of 10000 lines %.1f us (ratio %.2f)\n",
                    few, many, many / few);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::TimesReporter reporter(PrintRatios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
