// Log redaction on large answer bodies (1 MB and 10 MB of records carrying tokens and
// passwords), beside memchr over the same buffer as the baseline; goal: at least 300 MB/s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "game/net/SecurityLogUtil.h"

namespace {

std::string Hex(unsigned seed, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out(n, '0');
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        out[i] = digits[(seed >> 16) & 15];
    }
    return out;
}

// A results-style answer: many records, each with auth_token, token_sessao and password members
// among ordinary ones, and a URL with a token in its query.
const std::string& Body(size_t bytes) {
    static std::map<size_t, std::string> bodies;
    std::string& body = bodies[bytes];
    if (!body.empty()) return body;
    body = R"({"ok":true,"msg":"Resultados carregados.","resultados":[)";
    for (unsigned i = 0; body.size() < bytes; ++i) {
        std::string id = std::to_string(i);
        body += R"({"id_usuario":)" + id + R"(,"nome":"Agente )" + id + R"(","email":"agente)" +
                id + R"(@exemplo.pt","auth_token":")" + Hex(i, 64) + R"(","token_sessao" : ")" +
                Hex(i * 7 + 1, 32) + R"(","password":"segredo)" + id + R"(","numero_tokens":)" +
                std::to_string(i % 500) +
                R"(,"pontos":1234.5,"tempo":9312,"premio":"Volta ao mundo em família",)" +
                R"("imagem":"/api/img.php?id=)" + id + "&auth_token=" + Hex(i * 3, 64) +
                R"(","data_fim":"2025-06-30 23:59:59"},)";
    }
    body.back() = ']';
    body += '}';
    return body;
}

std::map<size_t, double> memchrRate, redactRate;

// Times `work` on the body of state.range(0) bytes; keeps its rate in `rates`, and beside it the
// ratio to `baseline` when that was measured first.
template <class F>
void Run(benchmark::State& state, std::map<size_t, double>& rates,
         const std::map<size_t, double>* baseline, F&& work) {
    const size_t bytes = static_cast<size_t>(state.range(0));
    const std::string& body = Body(bytes);
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        work(body);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double processed = static_cast<double>(state.iterations()) * body.size();
    state.SetBytesProcessed(static_cast<int64_t>(processed));
    rates[bytes] = processed / seconds;
    if (baseline && baseline->count(bytes))
        state.counters["vs_memchr"] = rates[bytes] / baseline->at(bytes);
}

void BM_Memchr(benchmark::State& state) {
    Run(state, memchrRate, nullptr, [](const std::string& body) {
        // A byte that never occurs, so the whole buffer is read.
        benchmark::DoNotOptimize(std::memchr(body.data(), '\x01', body.size()));
    });
}

void BM_Redact(benchmark::State& state) {
    Run(state, redactRate, &memchrRate, [](const std::string& body) {
        std::string out = agente::SecurityLogUtil::Redact(std::string_view(body));
        benchmark::DoNotOptimize(out.data());
    });
}

BENCHMARK(BM_Memchr)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redact)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [bytes, rate] : redactRate) {
        double baseline = memchrRate.count(bytes) ? memchrRate[bytes] : 0;
        std::printf(
            "Redact %2zu MB: %7.0f MB/s   memchr: %7.0f MB/s   ratio %.3f   goal >= 300 MB/s: %s\n",
            bytes >> 20, rate / 1e6, baseline / 1e6, baseline > 0 ? rate / baseline : 0.0,
            rate >= 300e6 ? "met" : "NOT met");
    }
    return 0;
}
