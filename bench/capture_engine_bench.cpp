// Live capture: the reader path from an analyzer that delivers as fast as it
// can into a record file, and the tick's decoding of one second of traffic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "allocation_counter.h"
#include "capture/capture_store.h"
#include "capture/kv_doc.h"
#include "capture/record_file_writer.h"
#include "device/capture_engine.h"
#include "device/simulated_link.h"
#include "sim/scenario.h"
#include "sim/stream_source.h"

namespace kovaro {
namespace {

// A negotiation with every message answered, back to back, sampled every
// millisecond: about as busy as a PD line gets.
constexpr const char* kDenseTraffic = R"(0ms attach
1ms SOP Source_Capabilities from=src 0x0A01912C 0x0002D12C 0x0004B12C 0x000640E1 0xC1A4213C
+100us SOP GoodCRC
repeat 5ms
+100us SOP Request from=snk 0x2104B12C
+100us SOP GoodCRC
+100us SOP Accept from=src
+100us SOP GoodCRC
+100us SOP PS_RDY from=src
+100us SOP GoodCRC
)";

constexpr uint64_t kOneSecondUs = 1000000;
constexpr uint64_t kReplayBytes = 8u << 20;
constexpr uint64_t kBytesPerRecording = 256u << 20;

std::vector<uint8_t> DenseStream(uint64_t durationUs)
{
    sim::ScenarioParse parsed = sim::ParseScenario(kDenseTraffic);
    if (!parsed.scenario)
        return {};
    parsed.scenario->durationUs = durationUs;
    sim::AnalyzerConfig config;
    config.samplingIntervalMs = 1;
    return sim::GenerateStream(*parsed.scenario, config);
}

// Hands a prepared stream over again and again, so the benchmark measures
// the reader and not the simulator.
class ReplaySource : public sim::StreamSource {
public:
    explicit ReplaySource(const std::vector<uint8_t>& stream) : stream_(stream) {}
    size_t Read(std::span<uint8_t> buffer) override
    {
        const size_t n = std::min(buffer.size(), stream_.size() - pos_) / 64 * 64;
        std::copy_n(stream_.begin() + std::ptrdiff_t(pos_), n, buffer.begin());
        pos_ = (pos_ + n) % stream_.size();
        return n;
    }
    bool Command(std::span<const uint8_t>) override { return true; }

private:
    const std::vector<uint8_t>& stream_;
    size_t pos_ = 0;
};

class QuietHost : public CaptureHost {
public:
    void ShowStatus(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    bool SaveModified() override { return true; }
    bool EditRecordFileSettings(RecordSettings&, std::string&) override { return true; }
};

void WaitFor(const auto& condition)
{
    while (!condition())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void BM_ReaderPathIntoRecordFile(benchmark::State& state)
{
    static const std::vector<uint8_t> stream = [] {
        std::vector<uint8_t> s = DenseStream(kOneSecondUs * 60);
        s.resize(std::min<size_t>(s.size(), kReplayBytes) / 64 * 64);
        return s;
    }();
    if (stream.empty()) {
        state.SkipWithError("the scenario does not parse");
        return;
    }
    SimulatedLink link(std::make_unique<ReplaySource>(stream));
    CKvDoc doc;
    QuietHost host;
    CaptureEngine engine(link, doc, host);
    engine.Settings().folder = std::filesystem::temp_directory_path().string();
    engine.Settings().caption = "kovaro-bench-reader";
    engine.Settings().maxFileSizeMb = 9999;
    engine.Settings().doNotAskAgain = true;
    engine.Start();
    engine.Tick();

    uint64_t bytes = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        if (!engine.Run()) {
            state.SkipWithError("cannot create the record file");
            break;
        }
        const size_t before = bench::AllocationCount();
        WaitFor([&] { return engine.BytesWritten() >= kBytesPerRecording; });
        allocations += bench::AllocationCount() - before;
        engine.Stop();
        WaitFor([&] { return !engine.Recording(); });
        bytes += engine.BytesWritten();
    }
    engine.Quit();
    std::filesystem::remove(engine.RecordFilePath(1));
    state.SetBytesProcessed(int64_t(bytes));
    // Allocations are counted while the reader ran on its own, over the
    // first kBytesPerRecording bytes of each recording.
    const double passes = double(state.iterations() * kBytesPerRecording) / double(kMaxReadBytes);
    state.counters["allocs/pass"] = passes > 0 ? double(allocations) / passes : 0.0;
}

void BM_TickDecodesOneSecondOfDenseTraffic(benchmark::State& state)
{
    static const std::vector<uint8_t> second = DenseStream(kOneSecondUs);
    const std::string path = (std::filesystem::temp_directory_path() / "kovaro-bench-tick.kvr").string();
    CCaptureStore store;
    CRecordFileWriter writer;
    size_t packets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writer.Create(path, kUnityCalRatios, RecordDeviceInfo{});
        store.Load(path);
        store.SetRecording(true);
        writer.Append(second);
        state.ResumeTiming();
        {
            std::lock_guard guard(store.Lock());
            store.DecodeNew();
        }
        packets = store.PacketCount();
    }
    writer.Finish();
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations() * second.size()));
    state.counters["packets"] = double(packets);
    state.counters["samples"] = double(store.SampleCount());
}

BENCHMARK(BM_ReaderPathIntoRecordFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TickDecodesOneSecondOfDenseTraffic)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovaro
