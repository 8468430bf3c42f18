// Mapping a 1,000-prize catalogue answer into records, beside the parser's plain parse of the
// same body; the run ends with the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/JsonParseBaseline.h"
#include "bench/TimesReporter.h"
#include "engine/json/JsonMapper.h"
#include "game/missions/PremiosApiResponse.h"

namespace {

// Builds the text on the first call and returns the same string afterwards. The benchmarks fetch
// it before their timed loops, so its construction stays out of the figures, and they all work on
// identical bytes.
const std::string& CatalogueBody() {
    static const std::string body = [] {
        agente::PremiosApiResponse answer;
        answer.ok = true;
        answer.msg = "Prémios carregados.";
        for (int i = 0; i < 1000; ++i) {
            agente::PremioModelDTO p;
            p.id_premio = 1000 + i;
            p.nome_premio = "Prémio número " + std::to_string(i) + " – consola portátil";
            p.descricao = "Descrição do prémio " + std::to_string(i) +
                          ": uma consola portátil com dois comandos, carregador e estojo. "
                          "Entregue em Portugal continental e ilhas.";
            // Places run from 10 to 49 and entries from 0 to 52, so the mix holds prizes below and
            // above their number: i = 5 gives 15 and 5, i = 45 gives 15 and 45.
            p.numero_inscricoes = 10 + i % 40;
            p.contador_inscricoes = i % 53;
            p.valor_premio = 49.9f + float(i);
            // Every tenth prize costs 0, the others 5 to 24: i = 20 gives 0, i = 19 gives 24, i =
            // 21 gives 6.
            p.custo_tokens = i % 10 == 0 ? 0 : 5 + i % 20;
            p.ativo = 1;
            p.imagem1 = "/uploads/premios/" + std::to_string(p.id_premio) + "_1.jpg";
            p.imagem2 = "/uploads/premios/" + std::to_string(p.id_premio) + "_2.jpg";
            p.imagem3 = i % 2 ? "https://cdn.exemplo.pt/p/" + std::to_string(i) + ".png" : "";
            p.data_inicio = "2026-06-01 10:00:00";
            p.data_termino = "2026-06-08 22:30:00";
            p.tem_resultados = i % 3 == 0;
            p.tem_inscricoes = 1;
            p.tipo_lista = "ativa";
            p.mensagem_lista = "";
            p.pode_abrir_resultados2 = i % 5 == 0;
            answer.premios.push_back(p);
        }
        return engine::ToJson(answer);
    }();
    return body;
}

void BM_MapCatalogue(benchmark::State& state) {
    const std::string& body = CatalogueBody();
    for (auto _ : state) {
        auto read = engine::FromJson<agente::PremiosApiResponse>(body);
        // IsOk is tested first, so the record is reached only after a successful read. The 1000
        // must match the loop count in CatalogueBody.
        if (!read.IsOk() || read->premios.size() != 1000) state.SkipWithError("catalogue not read");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}

// The mapper's own parse step alone (the parser its records are read from), for the share of the
// mapping that is the walk and the records.
void BM_DocumentParse(benchmark::State& state) {
    const std::string& body = CatalogueBody();
    for (auto _ : state) {
        engine::JsonDocument document;
        // The second argument is the string's spare room behind its text: a size of 900 with a
        // capacity of 960 gives 60. Capacity is never below size, so the unsigned subtraction
        // can't wrap.
        if (!document.Parse(body, body.capacity() - body.size())) state.SkipWithError("no parse");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}

void BM_ParserParseOnly(benchmark::State& state) {
    bench::ParseOnly(state, CatalogueBody());
}

void BM_WriteCatalogue(benchmark::State& state) {
    // The records are read once, ahead of the loop, so the timing covers only the writing.
    auto read = engine::FromJson<agente::PremiosApiResponse>(CatalogueBody());
    for (auto _ : state) {
        std::string text = engine::ToJson(*read);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(CatalogueBody().size()));
}

// PrintRatio looks results up by these function names, so a renamed benchmark must be renamed
// there too, or its line is silently left out. All share one unit, which the printed "us" relies
// on.
BENCHMARK(BM_ParserParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapCatalogue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DocumentParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteCatalogue)->Unit(benchmark::kMicrosecond);

// The usual table, then the mapping time as a multiple of the plain parse.
void PrintRatio(const bench::TimesReporter::Times& times) {
    // A run filtered to other benchmarks lacks one of the entries and prints no ratio; the zero
    // test guards the division. For example, 80 us over 1000 us gives 0.080, which just meets the
    // goal.
    auto map = times.find("BM_MapCatalogue"), parse = times.find("BM_ParserParseOnly");
    if (map != times.end() && parse != times.end() && parse->second > 0)
        std::printf(
            "catalogue of 1000 prizes (%zu bytes): mapping %.0f us, plain parse %.0f us, "
            "ratio %.3f (goal <= 0.080)\n",
            CatalogueBody().size(), map->second, parse->second, map->second / parse->second);
    // The rest is a difference between two separately timed benchmarks, so it is an estimate: 80
    // us mapping less 50 us parsing leaves 30 us.
    auto own = times.find("BM_DocumentParse");
    if (map != times.end() && own != times.end() && own->second > 0)
        std::printf(
            "  of the mapping, the mapper's own parse step %.0f us; walk and records %.0f us\n",
            own->second, map->second - own->second);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so anything left over is a mistyped
    // option and ends the program before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::TimesReporter reporter(PrintRatio);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
