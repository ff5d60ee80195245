// Stream generation by the analyzer simulator: dense traffic and an idle sink.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_scenarios.h"
#include "sim/scenario.h"
#include "sim/stream_source.h"

namespace kovaro {
namespace {

void Generate(benchmark::State& state, const char* text)
{
    std::optional<sim::Scenario> scenario = sim::ParseScenario(text).scenario;
    if (!scenario) {
        state.SkipWithError("the scenario does not parse");
        return;
    }
    scenario->durationUs = 10000000;
    std::vector<uint8_t> transfer(sim::kMaxTransferBytes);
    size_t bytes = 0;
    for (auto _ : state) {
        sim::ScenarioStream stream(*scenario, sim::AnalyzerConfig{});
        while (const size_t n = stream.Read(transfer))
            bytes += n;
    }
    state.SetBytesProcessed(int64_t(bytes));
}

void BM_SimulateDenseTraffic(benchmark::State& state) { Generate(state, bench::kDenseTraffic); }
void BM_SimulateIdleSink(benchmark::State& state) { Generate(state, bench::kIdleSink); }

BENCHMARK(BM_SimulateDenseTraffic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulateIdleSink)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovaro
