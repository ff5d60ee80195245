// Reading logic captures: one byte per sample, CC1 carrying bursts of BMC
// traffic in long idle stretches, as a PD capture at 24 MHz looks.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interop/sigrok_session_reader.h"
#include "interop/toggle_scanner.h"

namespace kovaro {
namespace {

constexpr size_t kSamples = 64 << 20;

// A 300 kbit/s burst of 600 toggles every 10 ms at 24 MHz.
std::vector<uint8_t> LogicSamples()
{
    std::vector<uint8_t> s(kSamples, 0);
    uint8_t level = 0;
    size_t next = 0;
    for (size_t burst = 0; burst < kSamples; burst += 240000) {
        for (int t = 0; t < 600; ++t) {
            next = burst + size_t(t) * 40;
            level ^= 1;
            std::fill(s.begin() + std::ptrdiff_t(next), s.begin() + std::ptrdiff_t(std::min(kSamples, next + 40)), level);
        }
        std::fill(s.begin() + std::ptrdiff_t(std::min(kSamples, next + 40)),
                  s.begin() + std::ptrdiff_t(std::min(kSamples, burst + 240000)), level);
    }
    return s;
}

void ScanToggles(benchmark::State& state)
{
    const std::vector<uint8_t> samples = LogicSamples();
    for (auto _ : state) {
        std::vector<interop::LogicChannel> channels(2);
        interop::ToggleScanner scanner(channels, 1);
        scanner.Feed(samples.data(), samples.size());
        benchmark::DoNotOptimize(channels[0].toggles.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kSamples));
}
BENCHMARK(ScanToggles)->Unit(benchmark::kMillisecond);

// The whole reader: archive, inflate and toggles, from a file.
void ReadSession(benchmark::State& state)
{
    const std::vector<uint8_t> samples = LogicSamples();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kovaro-bench-" + std::to_string(::getpid()) + ".sr");
    const std::string metadata = "[device 1]\ncapturefile=logic-1\ntotal probes=2\nsamplerate=24 MHz\n"
                                 "probe1=CC1\nprobe2=CC2\nunitsize=1\n";
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    zip_file_add(z, "version", zip_source_buffer(z, "2", 1, 0), 0);
    zip_file_add(z, "metadata", zip_source_buffer(z, metadata.data(), metadata.size(), 0), 0);
    constexpr size_t kChunk = 4 << 20;
    for (size_t at = 0, k = 1; at < samples.size(); at += kChunk, ++k)
        zip_file_add(z, ("logic-1-" + std::to_string(k)).c_str(),
                     zip_source_buffer(z, samples.data() + at, std::min(kChunk, samples.size() - at), 0), 0);
    zip_close(z);
    for (auto _ : state) {
        const auto capture = interop::ReadSigrokSession(path);
        if (!capture) {
            state.SkipWithError(capture.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(capture.value->sampleCount);
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kSamples));
}
BENCHMARK(ReadSession)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovaro
