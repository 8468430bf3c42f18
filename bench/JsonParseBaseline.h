// The baseline the JSON benchmarks measure themselves against: the parser's plain parse of the
// same body, into its own document.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace bench {

inline void ParseOnly(benchmark::State& state, const std::string& body) {
    for (auto _ : state) {
        auto j = nlohmann::json::parse(body);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}

}  // namespace bench
