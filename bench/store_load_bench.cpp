// Opening record files: a traffic-heavy and an idle-heavy simulated capture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "capture/capture_store.h"
#include "bench_scenarios.h"
#include "simulated_record_file.h"

namespace kovaro {
namespace {

constexpr uint64_t kFileBytes = 64u << 20;


// What the C library's allocator takes for a block of `bytes`: an 8-byte
// header, 16-byte steps and 32 bytes at least.
size_t HeapBytes(size_t bytes) { return bytes ? std::max<size_t>(32, (bytes + 8 + 15) / 16 * 16) : 0; }

// Blocks a stored packet still holds of its own, beside the store's slots and arenas.
size_t OwnBlockBytes(const CCCPacket& p)
{
    size_t bytes = 0;
    for (size_t capacity : {p.bits.capacity(), p.msgBytes.capacity()})
        bytes += HeapBytes(capacity);
    return bytes;
}

void Load(benchmark::State& state, const std::string& path)
{
    if (path.empty()) {
        state.SkipWithError("the scenario does not parse");
        return;
    }
    CCaptureStore store;
    for (auto _ : state)
        store.Load(path);
    const auto size = std::filesystem::file_size(path);
    state.SetBytesProcessed(int64_t(state.iterations() * size));
    state.counters["packets/s"] =
        benchmark::Counter(double(store.PacketCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["packets"] = double(store.PacketCount());
    state.counters["samples"] = double(store.SampleCount());
    size_t packetBytes = store.PacketHeapBytes();
    size_t recovered = 0;
    for (size_t i = 0; i < store.PacketCount(); ++i) {
        packetBytes += OwnBlockBytes(*store.PacketAt(i));
        recovered += store.PacketAt(i)->recovered;
    }
    if (store.PacketCount()) {
        state.counters["bytes/packet"] = double(packetBytes) / double(store.PacketCount());
        state.counters["recovered%"] = 100.0 * double(recovered) / double(store.PacketCount());
    }
    state.counters["bytes/sample"] = double(sizeof(CVbusInfo));
}

void BM_LoadTrafficHeavy(benchmark::State& state)
{
    static const std::string path = bench::SimulatedRecordFile("kovaro-bench-traffic.kvr", bench::kDenseTraffic, 10, kFileBytes);
    Load(state, path);
}

// The same traffic through a front end that needs the recovery pass for every
// packet: one level 35 % of a half unit interval longer than the other, or a
// noise spike of one or two ticks in each message.
void BM_LoadTrafficHeavyDistorted(benchmark::State& state)
{
    static const std::string text = std::string("duty 35%\n") + bench::kDenseTraffic;
    static const std::string path =
        bench::SimulatedRecordFile("kovaro-bench-traffic-distorted.kvr", text.c_str(), 10, kFileBytes);
    Load(state, path);
}

void BM_LoadTrafficHeavySpiked(benchmark::State& state)
{
    static const std::string text = std::string("spikes 1:600ns\n") + bench::kDenseTraffic;
    static const std::string path =
        bench::SimulatedRecordFile("kovaro-bench-traffic-spiked.kvr", text.c_str(), 10, kFileBytes);
    Load(state, path);
}

void BM_LoadIdleHeavy(benchmark::State& state)
{
    static const std::string path = bench::SimulatedRecordFile("kovaro-bench-idle.kvr", bench::kIdleSink, 1, kFileBytes);
    Load(state, path);
}

BENCHMARK(BM_LoadTrafficHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTrafficHeavyDistorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTrafficHeavySpiked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIdleHeavy)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovaro
