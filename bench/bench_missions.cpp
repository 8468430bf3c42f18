// The mission list with 1,000 prizes and the network left out: building the cards, and one
// per-second refresh of every card, beside the budget of a tenth of a 60 fps frame, with the
// refresh's heap allocations counted against the texts it changed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/app/ServiceSet.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/missions/JogarSceneManager.h"
#include "game/missions/MissionCardUI.h"
#include "game/scenes/GameScenes.h"

namespace {

// Two benchmarks share one world and one catalogue, which Bench builds on first use: one times
// Renderizar on a newly loaded scene, the other times AtualizarUI over the cards that Renderizar
// made. The refresh benchmark leaves its allocation and text counts in file-level variables, and
// the reporter adds the two times as runs are reported. Finalize then sets them all against this
// budget in one printed line. The variables start at zero, so a benchmark filtered out on the
// command line shows there as zeros.
constexpr double kBudgetUs = 1e6 / 60 / 10;

// `count` prizes in every state the list meets: before the start, running, ended, free.
std::shared_ptr<std::vector<agente::PremioModelDTO>> Catalogue(int count = 1000) {
    auto lista = std::make_shared<std::vector<agente::PremioModelDTO>>();
    const char* inicios[] = {"2026-06-03 10:00:00", "2026-05-20 10:00:00", "2026-05-01 10:00:00"};
    const char* fins[] = {"2026-06-05 10:00:00", "2026-06-09 10:00:00", "2026-05-10 10:00:00"};
    for (int i = 0; i < count; ++i) {
        agente::PremioModelDTO p;
        p.id_premio = 1000 + i;
        p.nome_premio = "Prémio número " + std::to_string(i);
        p.custo_tokens = i % 10 == 0 ? 0 : 5 + i % 20;
        p.numero_inscricoes = 10;
        p.contador_inscricoes = i % 15;
        p.data_inicio = inicios[i % 3];
        p.data_termino = fins[i % 3];
        lista->push_back(p);
    }
    return lista;
}

// Member order matters: services takes the clock's address and world takes that of the services.
// Members are destroyed in reverse order, so each outlives what points to it.
struct ListBench {
    engine::FakeWallClock clock{{2026, 6, 2, 12, 0, 0}};
    engine::ServiceSet services{&clock};
    engine::World world;
    std::shared_ptr<std::vector<agente::PremioModelDTO>> lista = Catalogue();

    ListBench() {
        engine::Log::SetStderr(false);
        world.SetServices(&services.Services());
        agente::RegisterGameScenes(world);
        Reopen();
    }
    void Reopen() {
        world.LoadSceneNow("JogarScene");
        world.Step(1.0 / 60);
    }
    // Looked up on each call instead of being kept, because Reopen loads the scene again.
    agente::JogarSceneManager* Manager() {
        return world.FindObjectOfType<agente::JogarSceneManager>();
    }
};

ListBench& Bench() {
    static ListBench b;
    return b;
}

double buildUs = 0, refreshUs = 0, allocsPerRefresh = 0, changedPerRefresh = 0, allocsQuiet = 0;
std::map<int64_t, double> frameUs;  // list length -> microseconds a frame

void BM_BuildCards(benchmark::State& state) {
    ListBench& b = Bench();
    for (auto _ : state) {
        // Loading the scene stays off the clock, so the time is that of Renderizar alone.
        state.PauseTiming();
        b.Reopen();
        state.ResumeTiming();
        b.Manager()->Renderizar(b.lista);
    }
    state.counters["cards"] = double(b.Manager()->Cards().size());
}

void BM_RefreshAllCards(benchmark::State& state) {
    ListBench& b = Bench();
    b.Reopen();
    b.Manager()->Renderizar(b.lista);
    std::vector<agente::MissionCardUI*> cards = b.Manager()->Cards();
    // Every card drawn, as if all were in view: the refresh's worst case.
    for (auto* c : cards) c->MostrarConteudo(true);
    for (auto* c : cards) c->estadoCarregado = true;
    // One untimed refresh first, so that the texts are already up to date when the counting
    // starts.
    for (auto* c : cards) c->AtualizarUI();
    // Which lines a refresh changes, told apart by the text's buffer (untimed, uncounted).
    std::vector<const engine::Text*> labels;
    for (auto* c : cards)
        for (auto* t : {c->txtInicio.Get(), c->txtFim.Get(), c->txtInscritos.Get(),
                        c->txtMensagem.Get(), c->btnAcaoText.Get(), c->btnResultadosText.Get()})
            if (t) labels.push_back(t);
    std::vector<std::string> before(labels.size());
    long allocs = 0, changed = 0, refreshes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.clock.Advance(1);
        // The copies are made before the allocation counter is read, which keeps their own
        // allocations out of the refresh's count.
        for (size_t i = 0; i < labels.size(); ++i) before[i] = labels[i]->GetText();
        long start = bench::allocations.load();
        state.ResumeTiming();
        for (auto* c : cards) c->AtualizarUI();
        state.PauseTiming();
        allocs += bench::allocations.load() - start;
        for (size_t i = 0; i < labels.size(); ++i) changed += before[i] != labels[i]->GetText();
        ++refreshes;
        state.ResumeTiming();
    }
    // A refresh within the same second changes no text: it should allocate nothing.
    long quietStart = bench::allocations.load();
    // The clock has not moved since the last timed refresh, so this one falls within the same
    // second.
    for (auto* c : cards) c->AtualizarUI();
    allocsQuiet = double(bench::allocations.load() - quietStart);
    // The library may call this function several times while it settles on an iteration count;
    // each call overwrites these figures and the last one's are printed.
    allocsPerRefresh = double(allocs) / double(refreshes);
    changedPerRefresh = double(changed) / double(refreshes);
    state.counters["allocs_per_refresh"] = allocsPerRefresh;
    state.counters["texts_changed"] = changedPerRefresh;
}

// A frame of the list standing still at its top with `count` prizes shown: the game's clock
// runs, so the cards' once-a-second refresh falls into the frames it belongs to.
void BM_ListFrame(benchmark::State& state) {
    ListBench& b = Bench();
    b.Reopen();
    b.Manager()->Renderizar(Catalogue(int(state.range(0))));
    for (int i = 0; i < 3; ++i) b.world.Step(1.0 / 60);
    for (auto _ : state) b.world.Step(1.0 / 60);
}

BENCHMARK(BM_BuildCards)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ListFrame)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshAllCards)->Unit(benchmark::kMicrosecond);

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_name.function_name == "BM_BuildCards")
                buildUs = run.GetAdjustedRealTime() * 1000;
            if (run.run_name.function_name == "BM_RefreshAllCards")
                refreshUs = run.GetAdjustedRealTime();
            if (run.run_name.function_name == "BM_ListFrame")
                frameUs[std::stoll(run.run_name.args)] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf(
            "mission list of 1000 cards: building %.1f ms; one refresh of every card %.0f us, "
            "%.2f of a tenth of a 60 fps frame (%.0f us); %.0f allocations per refresh for %.0f "
            "texts changed; %.0f allocations for a refresh that changes no text\n",
            buildUs / 1000, refreshUs, refreshUs / kBudgetUs, kBudgetUs, allocsPerRefresh,
            changedPerRefresh, allocsQuiet);
        if (frameUs.size() == 3)
            std::printf(
                "mission list frame: %.1f us with 10 prizes, %.1f us with 1000 (goal <= 100), "
                "%.1f us with 10000 (goal <= 150); 10000 beside 10: ratio %.1f\n",
                frameUs[10], frameUs[1000], frameUs[10000], frameUs[10000] / frameUs[10]);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
