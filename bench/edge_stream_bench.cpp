// Throughput of edge timing and packet assembly over an idle and a busy stream.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "allocation_counter.h"
#include "capture/bit_extractor.h"
#include "capture/edge_stream.h"

namespace kovaro {
namespace {

constexpr size_t kStreamBytes = 16 << 20;

// Writes edge blocks of both channels in turn, numbered as the analyzer does.
class BlockWriter {
public:
    explicit BlockWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Write(int channel, uint32_t stamp, const uint8_t* bytes)
    {
        uint8_t block[64];
        const uint16_t w0 = uint16_t(sequence_ | (counter_ << 4) | (channel << 14));
        block[0] = uint8_t(w0);
        block[1] = uint8_t(w0 >> 8);
        std::memcpy(block + 2, &stamp, 4);
        block[6] = block[7] = 0;
        std::memcpy(block + 8, bytes, 56);
        out_.insert(out_.end(), block, block + 64);
        if (++sequence_ == 8) {
            sequence_ = 0;
            ++counter_;
        }
    }

private:
    std::vector<uint8_t>& out_;
    uint8_t sequence_ = 0;
    uint8_t counter_ = 0;
};

std::vector<uint8_t> IdleStream()
{
    std::vector<uint8_t> out;
    BlockWriter writer(out);
    uint8_t fillers[56];
    std::memset(fillers, 0x5A, sizeof fillers);
    for (uint32_t stamp = 0; out.size() < kStreamBytes; stamp += 5973)
        for (int channel = 0; channel < 2; ++channel)
            writer.Write(channel, stamp, fillers);
    return out;
}

// Back-to-back PD-like bursts on CC1: a preamble and random bits in BMC at
// 300 kbit/s (8 ticks a bit), separated by short idle gaps. As the analyzer
// does, a filler marks every counter wrap between two edges.
std::vector<uint8_t> BusyStream(size_t& packets)
{
    std::mt19937 random(7);
    std::vector<uint8_t> widths;
    packets = 0;
    while (widths.size() < kStreamBytes / 64 * 56) {
        for (int i = 0; i < 64 + 300; ++i) {
            const bool one = i < 64 ? (i & 1) != 0 : (random() & 1) != 0;
            if (one)
                widths.insert(widths.end(), {4, 4});
            else
                widths.push_back(8);
        }
        widths.push_back(60);  // idle gap that ends the burst
        ++packets;
    }
    std::vector<uint8_t> line;
    uint32_t tick = 1;
    line.push_back(uint8_t(tick));
    for (uint8_t w : widths) {
        const uint32_t next = tick + w;
        if (next / 256 != tick / 256)
            line.push_back(line.back());
        tick = next;
        // An edge on counter value 0, or on the value of the filler before
        // it, would read as a filler: the analyzer reports it a tick later.
        while (uint8_t(tick) == 0 || uint8_t(tick) == line.back())
            ++tick;
        line.push_back(uint8_t(tick));
    }
    std::vector<uint8_t> out;
    BlockWriter writer(out);
    for (size_t at = 0; at + 56 <= line.size(); at += 56)
        writer.Write(0, 0, line.data() + at);
    return out;
}

struct RecyclingSink : PacketSink {
    EdgeStream* stream = nullptr;
    BitExtractor* extractor = nullptr;
    size_t packets = 0;
    bool InsertPacket(std::unique_ptr<EdgePacket> packet) override
    {
        if (extractor)
            extractor->Extract(*packet);
        stream->RecycleEdges(std::move(packet->edges));
        ++packets;
        return true;
    }
};

void Run(benchmark::State& state, const std::vector<uint8_t>& data, bool extract)
{
    RecyclingSink sink;
    EdgeStream stream(sink);
    BitExtractor extractor;
    sink.stream = &stream;
    sink.extractor = extract ? &extractor : nullptr;
    size_t allocations = 0;
    for (auto _ : state) {
        stream.Clear();
        const size_t before = bench::AllocationCount();
        for (size_t at = 0; at + 64 <= data.size(); at += 64)
            stream.ProcessBlock(data.data() + at, at);
        allocations += bench::AllocationCount() - before;
    }
    state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
    state.counters["packets"] = benchmark::Counter(double(sink.packets), benchmark::Counter::kIsRate);
    state.counters["allocs/packet"] = sink.packets ? double(allocations) / double(sink.packets) : double(allocations);
}

void BM_EdgeStreamIdle(benchmark::State& state)
{
    static const std::vector<uint8_t> data = IdleStream();
    Run(state, data, false);
}

void BM_EdgeStreamBusy(benchmark::State& state)
{
    size_t packets;
    static const std::vector<uint8_t> data = BusyStream(packets);
    Run(state, data, false);
}

void BM_EdgeStreamBusyWithBits(benchmark::State& state)
{
    size_t packets;
    static const std::vector<uint8_t> data = BusyStream(packets);
    Run(state, data, true);
}

BENCHMARK(BM_EdgeStreamIdle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EdgeStreamBusy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EdgeStreamBusyWithBits)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovaro
